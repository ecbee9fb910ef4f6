#include "views/TileGrid.h"

#include <algorithm>
#include <cmath>

void TileGrid::setAvailableWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit layoutChanged();
}

int TileGrid::columns() const
{
    return std::max(1, int(std::ceil(m_width / kTileStep)));
}

double TileGrid::tileWidth() const
{
    const int n = columns();
    // Before the grid has a width of its own the tiles have none either.
    return std::max(0.0, (m_width - kGap * (n - 1)) / n);
}
