// Names of the pictures that the style family and the program ask the look
// bundles for, in one place. Paths are relative to the look's bundle folder
// (":/Styles/<look>/") unless a comment says otherwise.
#pragma once

#include <QStyle>

namespace Bramo::Style::Picture {

// Check-box and radio-button indicators, by check state, then by pressed,
// hovered, plain and disabled.
constexpr const char* checkBox[3][4] = {
    {"icons/skin-checkbox-partial-clicked.svg", "icons/skin-checkbox-partial-hovered.svg",
     "icons/skin-checkbox-partial.svg", "icons/skin-checkbox-partial-disabled.svg"},
    {"icons/skin-checkbox-checked-clicked.svg", "icons/skin-checkbox-checked-hovered.svg",
     "icons/skin-checkbox-checked.svg", "icons/skin-checkbox-checked-disabled.svg"},
    {"icons/skin-checkbox-normal-clicked.svg", "icons/skin-checkbox-normal-hovered.svg",
     "icons/skin-checkbox-normal.svg", "icons/skin-checkbox-normal-disabled.svg"},
};
constexpr const char* radioButton[2][4] = {
    {"icons/skin-radiobutton-checked-clicked.svg", "icons/skin-radiobutton-checked-hovered.svg",
     "icons/skin-radiobutton-checked.svg", "icons/skin-radiobutton-checked-disabled.svg"},
    {"icons/skin-radiobutton-normal-clicked.svg", "icons/skin-radiobutton-normal-hovered.svg",
     "icons/skin-radiobutton-normal.svg", "icons/skin-radiobutton-normal-disabled.svg"},
};

// In the icon folder: the drop-down arrow when active, enabled, disabled.
constexpr const char* arrowDown[3] = {"std-arrow_down-checked.svg", "std-arrow_down-normal.svg",
                                      "std-arrow_down-disabled.svg"};

// In the icon folder: caption buttons of native frames (minimise, maximise,
// restore, close), each normal, hovered, clicked and disabled.
constexpr const char* captionButton[4][4] = {
    {"std-top-icon-minw-normal.svg", "std-top-icon-minw-normal-hovered.svg",
     "std-top-icon-minw-normal-clicked.svg", "std-top-icon-minw-normal-disabled.svg"},
    {"std-top-icon-maxw-normal.svg", "std-top-icon-maxw-normal-hovered.svg",
     "std-top-icon-maxw-normal-clicked.svg", "std-top-icon-maxw-normal-disabled.svg"},
    {"std-top-icon-restoresize-normal.svg", "std-top-icon-restoresize-normal-hovered.svg",
     "std-top-icon-restoresize-normal-clicked.svg", "std-top-icon-restoresize-normal-disabled.svg"},
    {"std-top-icon-closew-normal.svg", "std-top-icon-closew-normal-hovered.svg",
     "std-top-icon-closew-normal-clicked.svg", "std-top-icon-closew-normal-disabled.svg"},
};

// Themed icon names (prefixes in the icon folder) of the frameless dialog's title buttons.
constexpr const char closeButtonIcon[] = "std-top-icon-closew";
constexpr const char maximizeButtonIcon[] = "std-top-icon-maxw";
constexpr const char restoreButtonIcon[] = "std-top-icon-restoresize";
constexpr const char menuButtonIcon[] = "std-menu_expander";

// Themed icon names that stand for Qt's standard pixmaps.
struct StandardIconName
{
    QStyle::StandardPixmap pixmap;
    const char* name;
};
constexpr StandardIconName standardIcons[] = {
    {QStyle::SP_MessageBoxInformation, "MessageBoxInformation"},
    {QStyle::SP_MessageBoxWarning, "MessageBoxWarning"},
    {QStyle::SP_MessageBoxCritical, "MessageBoxCritical"},
    {QStyle::SP_MessageBoxQuestion, "MessageBoxQuestion"},
    {QStyle::SP_FileDialogToParent, "std-to_parent"},
    {QStyle::SP_FileDialogNewFolder, "std-new_folder"},
    {QStyle::SP_FileDialogDetailedView, "std-view_detail"},
    {QStyle::SP_FileDialogContentsView, "std-view_thumb"},
    {QStyle::SP_FileDialogListView, "std-view_list"},
    {QStyle::SP_ArrowBack, "std-arrow_back"},
    {QStyle::SP_ArrowForward, "std-arrow_forward"},
};

// In the icon folder (the bundle folder serves as a second place).
constexpr const char handleGrip[] = "skin-toolbar-handle-simple.png";
constexpr const char sizeGrip[] = "skin-statusbar-resizeico.png";

// In the framework's cursor folder ":/cursors/".
constexpr const char sliderCursor[] = "slider_cursor.svg";

// The program's own files in the icon folders of the dark and light looks only.
constexpr const char* programIcons[] = {
    "harbell-cloud.svg",
    "harbell-folder.svg",
    "harbell-memory.svg",
    "harbell-models-normal.svg",
    "harbell-server.svg",
    "harbell-settings-normal.svg",
    "harbell-theme-moon-normal.svg",
    "harbell-theme-sun-normal.svg",
};

} // namespace Bramo::Style::Picture
