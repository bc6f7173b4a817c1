#pragma once
// The adapter between a data list and a recycling list view on the same
// object: it answers the view's questions (how many cells, how long each, the
// cell for an item) and fills cells through RefreshCellView, or, with more
// than one cell per row, RefreshRowView. The list it shows is the owner's
// and must outlive it.
//
//   class TreeScroller : public UI_RecyclingScroller<TreeSlot, const SpecTree*> {
//       void RefreshCellView(TreeSlot& cell, const SpecTree* const& row) override { cell.Initialize(*row); }
//   };
//   scroller->Initialize(&rows, false);   // at 0, or at 1 when reversed
//   scroller->JumpToIndex(5);
#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/RecyclingListView.hpp"

namespace game {

template <class TCell, class TData>
class UI_RecyclingScroller : public engine::Component, public engine::IRecyclingListSource {
public:
    void Initialize(const std::vector<TData>* dataList, bool stayScrollPosition) {
        if (!dataList) {
            engine::Log::Error("UI_RecyclingScroller: the data list is missing (" + GetObject()->Name() +
                               ")");
            return;
        }
        _dataList = dataList;
        engine::RecyclingListView* view = ListView();
        if (_slotSize <= 0) _slotSize = TemplateLength(view);
        if (!view) return;
        const float position =
            stayScrollPosition ? view->NormalizedScrollPosition() : (_isReverse ? 1.0f : 0.0f);
        view->SetSource(this);
        view->ReloadData(position);
        OnInitialized();
    }
    void Refresh() {
        if (engine::RecyclingListView* view = ListView()) view->RefreshActiveCellViews();
    }
    void JumpToIndex(int index) {
        if (engine::RecyclingListView* view = ListView()) view->JumpToDataIndex(index, offset, 0, true);
    }

    int GetNumberOfCells(engine::RecyclingListView&) override {
        if (!_dataList) return 0;
        const int perRow = std::max(1, _cellCountInRows);
        return (static_cast<int>(_dataList->size()) + perRow - 1) / perRow;
    }
    float GetCellViewSize(engine::RecyclingListView&, int) override { return _slotSize; }
    engine::Object* GetCellView(engine::RecyclingListView& view, int dataIndex, int) override {
        engine::Object* made = view.GetCellView(_slotTemplate);
        TCell* cell = made ? made->GetComponent<TCell>() : nullptr;
        if (!cell || !_dataList) return made;
        if (_cellCountInRows > 1) {
            const size_t first = static_cast<size_t>(dataIndex) * static_cast<size_t>(_cellCountInRows);
            const size_t count = std::min(static_cast<size_t>(_cellCountInRows), _dataList->size() - first);
            RefreshRowView(*cell, std::span<const TData>(_dataList->data() + first, count));
        } else {
            RefreshCellView(*cell, (*_dataList)[static_cast<size_t>(dataIndex)]);
        }
        return made;
    }

    engine::RecyclingListView* ListView() {
        if (!_listView) _listView = GetComponent<engine::RecyclingListView>();
        return _listView.Get();
    }
    float SlotSize() const { return _slotSize; }
    int CellCountInRows() const { return _cellCountInRows; }
    void SetCellCountInRows(int n) { _cellCountInRows = n; }
    bool IsReverse() const { return _isReverse; }

    template <class F> static void Describe(F& f) {
        f.Field("_listView", &UI_RecyclingScroller::_listView)
            .Field("_slotTemplate", &UI_RecyclingScroller::_slotTemplate)
            .Field("_cellCountInRows", &UI_RecyclingScroller::_cellCountInRows)
            .Field("_isReverse", &UI_RecyclingScroller::_isReverse)
            .Field("offset", &UI_RecyclingScroller::offset)
            .Field("_slotSize", &UI_RecyclingScroller::_slotSize);
    }

    float offset = 0;

protected:
    virtual void OnInitialized() {}
    virtual void RefreshCellView(TCell&, const TData&) {
        engine::Log::Error("UI_RecyclingScroller: no cell refresh defined (" + GetObject()->Name() + ")");
    }
    virtual void RefreshRowView(TCell&, std::span<const TData>) {
        engine::Log::Error("UI_RecyclingScroller: no row refresh defined (" + GetObject()->Name() + ")");
    }

private:
    // The template cell's length along the view's scrolling axis.
    float TemplateLength(engine::RecyclingListView* view) const {
        const engine::Object* proto = _slotTemplate.Prototype();
        const auto* rect = proto ? proto->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return 0;
        return view && !view->IsVertical() ? rect->SizeDelta().x : rect->SizeDelta().y;
    }

    engine::Ref<engine::RecyclingListView> _listView;
    engine::TemplateRef _slotTemplate;
    int _cellCountInRows = 1;
    bool _isReverse = false;
    float _slotSize = 0;
    const std::vector<TData>* _dataList = nullptr;
};

} // namespace game
