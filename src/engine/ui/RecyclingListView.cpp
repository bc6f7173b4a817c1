/*
 * Shows a long list through a small pool of cell objects. ReloadData asks the source for the count
 * and lengths, builds the table of start positions, sizes the scroll content and scrolls;
 * UpdateVisibleCells then works out which indices overlap the viewport, frees the cells outside it
 * and asks the source for the missing ones. The source normally calls back into GetCellView, which
 * reuses a free pool entry of the same key before making a new object. _active maps the shown
 * indices to cells, while _cells holds the whole pool, shown or free.
 */
#include "engine/ui/RecyclingListView.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(RecyclingListView);

namespace {
float Sane(float v) {
    return v > 0 ? v : 0.0f;
} // NaN and negatives count as 0
} // namespace

// The raw pointer alone can't tell whether its object still exists, so a source that is also a
// component is tracked through a Ref as well. Any other source must outlive its use by the list.
void RecyclingListView::SetSource(IRecyclingListSource* source) {
    _source = source;
    auto* c = dynamic_cast<Component*>(source);
    _sourceIsComponent = c != nullptr;
    _sourceComponent = c;
}

IRecyclingListSource* RecyclingListView::Source() const {
    if (_sourceIsComponent && !_sourceComponent) return nullptr;
    return _source;
}

// Vertical is the fallback: it applies without a scroll view, and when the scroll view allows both
// directions or neither.
bool RecyclingListView::IsVertical() const {
    const ScrollView* s = Scroll();
    return !s || s->Vertical() || !s->Horizontal();
}

RectTransform* RecyclingListView::ContentRect() const {
    const ScrollView* s = Scroll();
    return s ? s->Content() : nullptr;
}

// Screen pixels per content unit along the scrolling axis. The result is never 0, so callers can
// divide by it.
float RecyclingListView::ContentScale() const {
    RectTransform* content = ContentRect();
    if (!content) return 1;
    const float s = content->Frame().scale[Axis()];
    return s != 0 ? s : 1.0f;
}

float RecyclingListView::ViewportLength() const {
    const ScrollView* s = Scroll();
    RectTransform* view = s ? s->Viewport() : nullptr;
    if (!view) return 0;
    // Measured in pixels and divided by the content's scale, so the length is in the same units as
    // _starts and _sizes even if the viewport is scaled differently.
    return Sane(view->ScreenRect().Size()[Axis()] / ContentScale());
}

float RecyclingListView::ScrollPosition() const {
    RectTransform* content = ContentRect();
    const ScrollView* s = Scroll();
    RectTransform* view = s ? s->Viewport() : nullptr;
    if (!content || !view) return 0;
    const Rect c = content->ScreenRect();
    const Rect v = view->ScreenRect();
    // Screen y points up, so scrolling down a vertical list lifts the content's top above the
    // viewport's top. A content top at 900 and a viewport top at 800 with scale 2 give position
    // 50. The value is not clamped and turns negative when the content is pulled past its start.
    const float screen = IsVertical() ? c.Max().y - v.Max().y : v.Min().x - c.Min().x;
    return screen / ContentScale();
}

float RecyclingListView::ScrollSize() const {
    return Sane(_contentSize - ViewportLength());
}

float RecyclingListView::NormalizedScrollPosition() const {
    const float size = ScrollSize();
    return size > 0 ? math::Clamp01(ScrollPosition() / size) : 0.0f;
}

void RecyclingListView::SetScrollPosition(float position) {
    RectTransform* content = ContentRect();
    if (!content) return;
    // The self-comparison is true only for NaN, which would otherwise pass through clamp and end
    // up in anchoredPosition.
    const float target = std::clamp(position != position ? 0.0f : position, 0.0f, ScrollSize());
    const float delta = (target - ScrollPosition()) * ContentScale();
    // A larger position moves a vertical content up and a horizontal one to the left, hence the
    // opposite signs.
    if (delta != 0) content->MoveByScreenDelta(IsVertical() ? Vec2{0, delta} : Vec2{-delta, 0});
    UpdateVisibleCells();
    if (ScrollView* s = Scroll(); s && delta != 0)
        s->onValueChanged.EmitContained("UI event listener failed", s->NormalizedPosition());
}

float RecyclingListView::CellStart(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) return 0;
    return _starts[static_cast<size_t>(dataIndex)];
}

// Pins the content to its starting edge and stretches it across the other axis. With the pivot on
// that edge, a change of length grows the content towards its end and leaves the first item in
// place.
void RecyclingListView::LayoutContent() {
    RectTransform* content = ContentRect();
    if (!content) return;
    if (IsVertical()) {
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, _contentSize});
    } else {
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({_contentSize, 0});
    }
}

void RecyclingListView::EnsureSubscribed() {
    ScrollView* s = Scroll();
    if (!s || _subscribed.Get() == s) return;
    _subscribed = s;
    // The handler holds a Ref instead of `this`, so a call that arrives after the list is
    // destroyed does nothing.
    Ref<RecyclingListView> self(this);
    _scrolled = s->onValueChanged.Connect([self](Vec2) {
        if (RecyclingListView* list = self.Get(); list && list->IsActiveAndEnabled())
            list->UpdateVisibleCells();
    });
}

// Cells are freed before the tables are cleared, and the content gets its new length before
// scrolling, because SetScrollPosition measures the content on screen and clamps to ScrollSize.
void RecyclingListView::ReloadData(float normalizedScrollPosition) {
    EnsureSubscribed();
    RecycleAll();
    _sizes.clear();
    _starts.clear();
    IRecyclingListSource* source = Source();
    const int count = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
    float pos = _paddingStart;
    for (int i = 0; i < count; ++i) {
        // The source is looked up again for each item, since its own callback could destroy it;
        // the remaining cells then get length 0.
        const float size = Sane(Source() ? Source()->GetCellViewSize(*this, i) : 0);
        if (i > 0) pos += _spacing;
        // Spacing goes between cells only. With paddingStart 20, spacing 10 and three cells of
        // 180, the starts are 20, 210 and 400; a paddingEnd of 20 makes the content 600 long.
        _starts.push_back(pos);
        _sizes.push_back(size);
        pos += size;
    }
    _contentSize = Sane(pos + _paddingEnd);
    LayoutContent();
    const float n =
        normalizedScrollPosition != normalizedScrollPosition ? 0 : math::Clamp01(normalizedScrollPosition);
    SetScrollPosition(n * ScrollSize());
    UpdateVisibleCells();
}

void RecyclingListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset,
                                        bool useSpacing) {
    if (NumberOfCells() == 0) return;
    const size_t i = static_cast<size_t>(std::clamp(dataIndex, 0, NumberOfCells() - 1));
    float start = _starts[i];
    float size = _sizes[i];
    if (useSpacing && i > 0) {
        start -= _spacing;
        size += _spacing;
    }
    // For a cell at 210 of length 180 with spacing 10, useSpacing gives start 200 and size 190.
    // Centring it (both offsets 0.5) in a viewport of 300 asks for 200 + 95 - 150 = 145.
    SetScrollPosition(start + cellOffset * size - scrollerOffset * ViewportLength());
}

void RecyclingListView::UpdateVisibleCells() {
    // The source's callbacks and SetActive can scroll the list and lead back here; the flag keeps
    // such a nested call from changing _active during the loops below.
    if (_updating) return;
    RectTransform* content = ContentRect();
    if (!content || !Source()) return;
    _updating = true;
    const float pos = ScrollPosition();
    const float end = pos + ViewportLength();
    const int count = NumberOfCells();
    // The first cell that ends after the view's start, then every cell that starts before its end.
    int first = 0;
    {
        // The binary search needs cell ends that never decrease with the index, which holds while
        // spacing is not negative. With starts 20, 210, 400, cells of 180, a viewport of 300 and
        // position 205, the ends are 200, 390, 580, so first is 1; the view ends at 505, so last
        // is 2.
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (_starts[mid] + _sizes[mid] > pos)
                hi = mid;
            else
                lo = mid + 1;
        }
        first = lo;
    }
    int last = first - 1;
    while (last + 1 < count && _starts[last + 1] < end)
        ++last;

    // Leaving cells are freed before new ones are requested, so the loop below can reuse them at
    // once. An entry whose object was destroyed is dropped too, and its index is filled again if
    // still in view.
    for (auto it = _active.begin(); it != _active.end();) {
        const bool keep = it->first >= first && it->first <= last && it->second;
        if (keep) {
            ++it;
            continue;
        }
        if (Object* cell = it->second.Get()) Recycle(cell);
        it = _active.erase(it);
    }
    for (int i = first; i <= last; ++i) {
        if (_active.count(i) || _sizes[static_cast<size_t>(i)] <= 0) continue;
        IRecyclingListSource* source = Source();
        if (!source) break;
        Object* cell = source->GetCellView(*this, i, i);
        if (!cell) continue;
        // A cell the source made without GetCellView joins the pool here, so that Recycle and
        // CreatedCellCount know about it.
        if (!EntryOf(cell)) _cells.push_back({cell, std::string(), true});
        Place(cell, i);
        if (!cell->ActiveSelf()) cell->SetActive(true);
        _active[i] = cell;
    }
    _updating = false;
}

void RecyclingListView::Place(Object* cell, int dataIndex) {
    RectTransform* content = ContentRect();
    if (!content) return;
    if (cell->Parent() != content->GetObject())
        cell->GetTransform().SetParent(&content->GetTransform(), false);
    auto* rt = cell->GetComponent<RectTransform>();
    if (!rt) rt = cell->AddComponent<RectTransform>();
    const float start = _starts[static_cast<size_t>(dataIndex)];
    const float size = _sizes[static_cast<size_t>(dataIndex)];
    if (IsVertical()) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        // The anchor is the content's top edge and y points up, so a cell further down has a
        // negative offset.
        rt->SetAnchoredPosition({0, -start});
        rt->SetSizeDelta({0, size});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetAnchoredPosition({start, 0});
        rt->SetSizeDelta({size, 0});
    }
    for (auto* c : cell->GetComponents<RecyclingCell>()) {
        c->_dataIndex = dataIndex;
        c->_cellIndex = dataIndex;
    }
}

// The pointer leads into _cells and is valid only until that vector next grows or shrinks.
RecyclingListView::CellEntry* RecyclingListView::EntryOf(const Object* cell) {
    for (auto& e : _cells)
        if (e.cell.Get() == cell) return &e;
    return nullptr;
}

// Leaves _active alone; both callers remove the entry themselves.
void RecyclingListView::Recycle(Object* cell) {
    cell->SetActive(false);
    if (CellEntry* e = EntryOf(cell)) e->inUse = false;
}

void RecyclingListView::RecycleAll() {
    for (auto& [index, ref] : _active)
        if (Object* cell = ref.Get()) Recycle(cell);
    _active.clear();
}

Object* RecyclingListView::GetCellView(const std::string& key,
                                       const std::function<Object*(Transform* parent)>& make) {
    // Entries of destroyed objects go first, because the loop below uses e.cell without a check.
    std::erase_if(_cells, [](const CellEntry& e) { return !e.cell; });
    for (auto& e : _cells)
        if (!e.inUse && e.key == key) {
            // Marked at once, so a second request can't receive the same cell. The source should
            // return the cell it took here: only cells in _active are ever freed again.
            e.inUse = true;
            e.cell->SetActive(true);
            return e.cell.Get();
        }
    RectTransform* content = ContentRect();
    if (!content) {
        Log::Error("RecyclingListView on '" + GetObject()->Path() + "': its scroll view has no content");
        return nullptr;
    }
    Object* cell = make ? make(&content->GetTransform()) : nullptr;
    if (!cell) return nullptr;
    // The make function may ignore the parent it is given, so the cell is moved under the content
    // if needed.
    if (cell->Parent() != content->GetObject())
        cell->GetTransform().SetParent(&content->GetTransform(), false);
    if (!cell->GetComponent<RectTransform>()) cell->AddComponent<RectTransform>();
    _cells.push_back({cell, key, true});
    if (!cell->ActiveSelf()) cell->SetActive(true);
    return cell;
}

Object* RecyclingListView::GetCellView(const TemplateRef& cellTemplate) {
    if (!cellTemplate) {
        Log::Error("RecyclingListView on '" + GetObject()->Path() + "': no cell template");
        return nullptr;
    }
    // The prefix and name form the pool key, so cells of differently named templates are not
    // exchanged.
    return GetCellView("template:" + cellTemplate.Name(),
                       [&](Transform* parent) { return GetWorld().Instantiate(cellTemplate, parent); });
}

void RecyclingListView::RefreshActiveCellViews() {
    // Iterates over a copy, since a cell's refresh may scroll or reload the list and change
    // _active.
    const auto active = _active;
    for (const auto& [index, ref] : active) {
        Object* cell = ref.Get();
        if (!cell) continue;
        for (auto* c : cell->GetComponents<RecyclingCell>())
            GetWorld().Guard(c, "RefreshCellView", [c] { c->RefreshCellView(); });
    }
}

int RecyclingListView::CreatedCellCount() const {
    int n = 0;
    for (const auto& e : _cells)
        if (e.cell) ++n;
    return n;
}

Object* RecyclingListView::ActiveCell(int dataIndex) const {
    auto it = _active.find(dataIndex);
    return it == _active.end() ? nullptr : it->second.Get();
}

// Indices come out in ascending order, the order of the map's keys.
std::vector<int> RecyclingListView::ActiveDataIndices() const {
    std::vector<int> out;
    for (const auto& [index, ref] : _active)
        if (ref) out.push_back(index);
    return out;
}

CallbackListSource::CallbackListSource(int count, float cellSize, TemplateRef cellTemplate, Fill fill)
    : _count(count), _cellSize(cellSize), _template(std::move(cellTemplate)), _fill(std::move(fill)) {}

CallbackListSource::CallbackListSource(int count, float cellSize, Make make, Fill fill)
    : _count(count), _cellSize(cellSize), _make(std::move(make)), _fill(std::move(fill)) {}

Object* CallbackListSource::GetCellView(RecyclingListView& list, int dataIndex, int) {
    // Whichever constructor ran decides the branch: a set template wins, otherwise _make builds
    // the cell. A valid cell is filled on every request, and a recycled one still shows its
    // previous item, so _fill must overwrite everything that differs between items.
    Object* cell = _template ? list.GetCellView(_template) : list.GetCellView("cell", _make);
    if (cell && _fill) _fill(cell, dataIndex);
    return cell;
}

} // namespace engine
