// Places of the top-level menus of admin's main frame. Every menu resource
// keeps its menus in these places, so a window below the frame finds one by
// its place, not by its title.
#pragma once

namespace MainMenu {

enum Place {
    FileMenu = 0,
    EditMenu = 1,
    ConfigurationMenu = 2,
    ReportsMenu = 3,
    ToolsMenu = 4,
    ViewMenu = 5,
    WindowMenu = 6,
    HelpMenu = 7,
};

} // namespace MainMenu
