#pragma once

// How the planner's frame divides the window's width, after Material's window size classes: below
// the expanded class the bottom bar and one list at a time; from it on a navigation rail, a task's
// detail as a pane beside the list, and Today and Backlog side by side where both fit. A list is
// never narrower than a phone's screen, the width its rows and top bars are made for.
struct ShellLayout
{
    static constexpr int expandedWidth = 840;
    static constexpr int railWidth = 80;
    static constexpr int minListWidth = 480;
    static constexpr int minDetailWidth = 360;
    static constexpr int maxDetailWidth = 480;
    // Settings, goals, the done list and the other pages never stretch wider than this.
    static constexpr int maxPageWidth = 760;

    bool rail = false;
    // A task's detail fits beside a list; otherwise it opens as a page over the frame.
    bool paneFits = false;
    bool listsSideBySide = false;
    // 0 while the detail is not shown as a pane.
    int detailWidth = 0;
    int pageWidth = 0;

    // `taskInPane`: a task's detail is open beside the lists.
    static ShellLayout forWidth(int windowWidth, bool taskInPane);

    bool operator==(const ShellLayout &) const = default;
};
