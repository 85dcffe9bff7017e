#pragma once

// How the planner's frame divides the window's width, after Material's window size classes: below
// the expanded class the bottom bar and one list at a time; from it on a navigation rail, Today and
// Backlog side by side while each keeps a readable width, and a task's detail as a pane beside them.
struct ShellLayout
{
    static constexpr int expandedWidth = 840;
    static constexpr int railWidth = 80;
    static constexpr int minListWidth = 320;
    static constexpr int minDetailWidth = 360;
    static constexpr int maxDetailWidth = 480;
    // Settings, goals, the done list and the other pages never stretch wider than this.
    static constexpr int maxPageWidth = 760;

    bool rail = false;
    bool listsSideBySide = false;
    // 0 while the detail is not shown as a pane.
    int detailWidth = 0;
    int pageWidth = 0;

    // `taskInPane`: a task's detail is open beside the lists (only ever true with the rail).
    static ShellLayout forWidth(int windowWidth, bool taskInPane);

    bool operator==(const ShellLayout &) const = default;
};
