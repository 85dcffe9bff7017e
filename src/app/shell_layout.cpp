/*
 * Derives the whole frame layout from window width alone; narrow windows get just a page width.
 */
#include "shell_layout.h"

#include <algorithm>

ShellLayout ShellLayout::forWidth(int windowWidth, bool taskInPane)
{
    ShellLayout layout;
    layout.rail = windowWidth >= expandedWidth;
    const int content = layout.rail ? windowWidth - railWidth : windowWidth;
    layout.pageWidth = std::min(content, maxPageWidth);
    if (!layout.rail)
        return layout;
    layout.paneFits = content - minDetailWidth >= minListWidth;
    // At 1280 wide with a pane: content 1200, detail 432, leaving 768, too narrow for two lists.
    if (taskInPane && layout.paneFits)
        layout.detailWidth
            = std::min(std::clamp(content * 9 / 25, minDetailWidth, maxDetailWidth), content - minListWidth);
    layout.listsSideBySide = content - layout.detailWidth >= 2 * minListWidth;
    return layout;
}
