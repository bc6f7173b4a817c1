#pragma once
// A list over many items that keeps only the cells in view: cells that
// scroll out are switched off and handed out again for the items that scroll
// in, so a list of a thousand items needs only as many cell objects as fit in
// its viewport plus one.
//
// It sits beside a ScrollView (which owns the dragging) and lays out the
// scroll view's content: vertically from the top (first item at the top) when
// the scroll view scrolls vertically, else horizontally from the left. Its
// data source answers how many cells there are, how long each is along the
// scrolling axis and which object shows an item; the source gets its cell
// objects from the list (GetCellView), recycled or new, already switched on:
//
//   class TreeList : public engine::Component, public engine::IRecyclingListSource {
//       int GetNumberOfCells(engine::RecyclingListView&) override { return (int)_rows.size(); }
//       float GetCellViewSize(engine::RecyclingListView&, int) override { return 180; }
//       engine::Object* GetCellView(engine::RecyclingListView& list, int dataIndex, int) override {
//           engine::Object* cell = list.GetCellView(_slotTemplate);
//           cell->GetComponent<TreeSlot>()->Show(_rows[dataIndex]);
//           return cell;
//       }
//   };
//   list->SetSource(treeList);
//   list->ReloadData(0);     // normalised scroll position: 0 = first item, 1 = last
//
// CallbackListSource is a ready source for lists of equal cells filled by a function.
//
//   { "type": "RecyclingListView", "spacing": 10, "paddingStart": 20, "paddingEnd": 20 }
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RecyclingCell.hpp"
#include "engine/ui/ScrollView.hpp"

namespace engine {

class RecyclingListView;

class IRecyclingListSource {
public:
    virtual ~IRecyclingListSource() = default;
    virtual int GetNumberOfCells(RecyclingListView& list) = 0;
    // The cell's length along the scrolling axis, in canvas units.
    virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
    // The object showing the item; `cellIndex` equals `dataIndex` (the list does not loop).
    virtual Object* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

class RecyclingListView : public Component {
public:
    // The source; a source that is a component is dropped when it is destroyed.
    void SetSource(IRecyclingListSource* source);
    IRecyclingListSource* Source() const;
    ScrollView* Scroll() const { return GetComponent<ScrollView>(); }
    bool IsVertical() const;

    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    float PaddingStart() const { return _paddingStart; }
    float PaddingEnd() const { return _paddingEnd; }
    void SetPadding(float start, float end) {
        _paddingStart = start;
        _paddingEnd = end;
    }

    // Asks the source again for everything, shows the list at the normalised
    // position (0 = start, 1 = end) and fills the cells in view.
    void ReloadData(float normalizedScrollPosition = 0);
    // Calls RefreshCellView on the RecyclingCell components of every cell in view.
    void RefreshActiveCellViews();
    // Scrolls at once so that the point `cellOffset` (0..1) of the item's cell
    // lies at `scrollerOffset` (0..1) of the viewport, as far as the range allows.
    // With `useSpacing` the spacing before the cell counts as part of it.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                         bool useSpacing = true);

    // A cell made from the template: a recycled one, or a new instance under
    // the content. Switched on, positioned by the list once returned.
    Object* GetCellView(const TemplateRef& cellTemplate);
    // The same with a function that makes a new cell under the given parent;
    // cells are recycled per key.
    Object* GetCellView(const std::string& key, const std::function<Object*(Transform* parent)>& make);

    // Scroll position in canvas units from the start of the content.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    // How far the list can scroll (0 when everything fits).
    float ScrollSize() const;
    float NormalizedScrollPosition() const;
    void SetNormalizedScrollPosition(float n) { SetScrollPosition(math::Clamp01(n) * ScrollSize()); }
    float ContentSize() const { return _contentSize; }
    // Where the item's cell starts, from the content's start.
    float CellStart(int dataIndex) const;

    int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
    int ActiveCellCount() const { return static_cast<int>(_active.size()); }
    // Cell objects the list has made so far and still holds.
    int CreatedCellCount() const;
    Object* ActiveCell(int dataIndex) const;
    std::vector<int> ActiveDataIndices() const;

    // Fills the cells that came into view and recycles those that left it;
    // runs by itself whenever the scroll view moves.
    void UpdateVisibleCells();

    void OnActivate() override { EnsureSubscribed(); }

    template <class F> static void Describe(F& f) {
        f.Field("spacing", &RecyclingListView::_spacing)
            .Field("paddingStart", &RecyclingListView::_paddingStart)
            .Field("paddingEnd", &RecyclingListView::_paddingEnd);
    }

private:
    struct CellEntry {
        Ref<Object> cell;
        std::string key;
        bool inUse = false;
    };
    // Listens to the scroll view's moves (once per scroll view).
    void EnsureSubscribed();
    RectTransform* ContentRect() const;
    int Axis() const { return IsVertical() ? 1 : 0; }
    float ViewportLength() const;
    float ContentScale() const;
    void LayoutContent();
    void Place(Object* cell, int dataIndex);
    void Recycle(Object* cell);
    void RecycleAll();
    CellEntry* EntryOf(const Object* cell);

    float _spacing = 0;
    float _paddingStart = 0;
    float _paddingEnd = 0;
    IRecyclingListSource* _source = nullptr;
    Ref<Component> _sourceComponent;
    bool _sourceIsComponent = false;
    std::vector<float> _sizes;
    std::vector<float> _starts;
    float _contentSize = 0;
    std::map<int, Ref<Object>> _active;
    std::vector<CellEntry> _cells;
    Ref<ScrollView> _subscribed;
    // The scroll view's moves; the connection ends with the list.
    Connection _scrolled;
    bool _updating = false;
};

// A source of `count` equal cells, each filled by a function when it comes
// into view:
//
//   CallbackListSource source(1000, 120, cellTemplate, [](Object* cell, int i) { ... });
//   list->SetSource(&source);
class CallbackListSource : public IRecyclingListSource {
public:
    using Fill = std::function<void(Object* cell, int dataIndex)>;
    using Make = std::function<Object*(Transform* parent)>;
    CallbackListSource(int count, float cellSize, TemplateRef cellTemplate, Fill fill);
    CallbackListSource(int count, float cellSize, Make make, Fill fill);
    void SetCount(int count) { _count = count; }

    int GetNumberOfCells(RecyclingListView&) override { return _count; }
    float GetCellViewSize(RecyclingListView&, int) override { return _cellSize; }
    Object* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override;

private:
    int _count;
    float _cellSize;
    TemplateRef _template;
    Make _make;
    Fill _fill;
};

} // namespace engine
