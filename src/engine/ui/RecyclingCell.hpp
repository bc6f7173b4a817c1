#pragma once
// Base of a cell component in a recycling list (RecyclingListView.hpp). The
// list tells each cell which item it shows; RefreshCellView is called by the
// list's RefreshActiveCellViews on every cell that is in view.
#include "engine/core/Component.hpp"

namespace engine {

class RecyclingCell : public Component {
public:
    int DataIndex() const { return _dataIndex; }
    int CellIndex() const { return _cellIndex; }
    virtual void RefreshCellView() {}

private:
    friend class RecyclingListView;
    int _dataIndex = -1;
    int _cellIndex = -1;
};

} // namespace engine
