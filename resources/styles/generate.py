#!/usr/bin/env python3
"""Writes the three style bundles from the looks below and the drawings in drawings/.

Each look is one table of colours: its palette documents, its icons and its
raster pictures all come from it, so a look is restyled here in one place.
Output: <Look>/Standard.palette, <Look>/Extended.palette, <Look>/icons/*,
<Look>/<Look>.qrc. The build uses the committed
output; run this script again after changing a look or a drawing.
"""

import shutil
import struct
import sys
import zlib
from pathlib import Path
from string import Template

HERE = Path(__file__).resolve().parent
DRAWINGS = HERE / "drawings"

# Colours shared by the three looks.
COMMON = {
    "accent": (0, 116, 214),        # keyboard focus, progress, active marks
    "select": (0, 103, 192),        # selection behind white text
    "accentLight": (30, 140, 235),
    "accentDark": (0, 84, 160),
    "onAccent": (255, 255, 255),
    "danger": (196, 43, 28),
    "dangerDark": (158, 34, 22),
    "info": (26, 115, 200),
    "warning": (232, 163, 23),
}

LOOKS = {
    "ModernDarkShadow": {
        "window": (47, 47, 47), "base": (63, 63, 63), "alternate": (55, 55, 55),
        "text": (255, 255, 255), "dim": (200, 200, 200), "disabled": (150, 150, 150),
        "error": (255, 140, 130), "border": (96, 96, 96), "control": (70, 70, 70), "hover": (85, 85, 85),
        "pressed": (40, 40, 40), "deep": (40, 40, 40), "shadow": (20, 20, 20),
        "buttonHover": (85, 85, 85), "buttonPressed": (40, 40, 40), "toolHover": (85, 85, 85),
        "light": (96, 96, 96), "midlight": (80, 80, 80), "mid": (55, 55, 55), "dark": (30, 30, 30),
        "selectDisabled": (55, 55, 55),
        "tooltip": (30, 30, 30), "link": (110, 180, 255), "visited": (200, 165, 255),
        "indicatorFrame": (150, 150, 150), "glyph": (220, 220, 220), "glyphStrong": (255, 255, 255),
        "scrollSlider": (100, 100, 100), "sliderHandle": (220, 220, 220),
        "program_icons": True,
    },
    "ModernLightShadow": {
        "window": (199, 199, 199), "base": (243, 243, 243), "alternate": (230, 230, 230),
        "text": (0, 0, 0), "dim": (60, 60, 60), "disabled": (100, 100, 100),
        "error": (160, 20, 10), "border": (109, 109, 109), "control": (220, 220, 220), "hover": (235, 235, 235),
        "pressed": (180, 180, 180), "deep": (185, 185, 185), "shadow": (90, 90, 90),
        # Behind white text: a hovered or pressed push button; a hovered tool button, which
        # also carries black text while checked, hence the middle grey.
        "buttonHover": (96, 96, 96), "buttonPressed": (64, 64, 64), "toolHover": (117, 117, 117),
        "light": (255, 255, 255), "midlight": (160, 160, 160), "mid": (170, 170, 170),
        "dark": (130, 130, 130), "selectDisabled": (205, 205, 205),
        "tooltip": (255, 255, 225), "link": (0, 80, 170), "visited": (110, 40, 160),
        "indicatorFrame": (90, 90, 90), "glyph": (50, 50, 50), "glyphStrong": (0, 0, 0),
        "scrollSlider": (150, 150, 150), "sliderHandle": (255, 255, 255),
        "program_icons": True,
    },
    "ModernMidShadow": {
        "window": (65, 65, 65), "base": (85, 85, 85), "alternate": (75, 75, 75),
        "text": (255, 255, 255), "dim": (215, 215, 215), "disabled": (178, 178, 178),
        "error": (255, 190, 180), "border": (139, 139, 139), "control": (90, 90, 90), "hover": (105, 105, 105),
        "pressed": (55, 55, 55), "deep": (55, 55, 55), "shadow": (30, 30, 30),
        "buttonHover": (105, 105, 105), "buttonPressed": (55, 55, 55),
        "toolHover": (105, 105, 105),
        "light": (120, 120, 120), "midlight": (100, 100, 100), "mid": (75, 75, 75),
        "dark": (45, 45, 45), "selectDisabled": (75, 75, 75),
        "tooltip": (45, 45, 45), "link": (160, 215, 255), "visited": (225, 200, 255),
        "indicatorFrame": (170, 170, 170), "glyph": (230, 230, 230), "glyphStrong": (255, 255, 255),
        "scrollSlider": (120, 120, 120), "sliderHandle": (230, 230, 230),
        "program_icons": False,
    },
}


def standard_roles(c):
    """The 19 standard roles: (active and inactive, disabled)."""
    same = lambda colour: (colour, colour)
    return {
        "WindowText": (c["text"], c["disabled"]),
        "Button": same(c["control"]),
        "Light": same(c["light"]),
        "Midlight": same(c["midlight"]),
        "Dark": same(c["dark"]),
        "Mid": same(c["mid"]),
        "Text": (c["text"], c["disabled"]),
        "BrightText": same((255, 255, 255)),
        "ButtonText": (c["text"], c["disabled"]),
        "Base": same(c["base"]),
        "Window": same(c["window"]),
        "Shadow": same(c["shadow"]),
        "Highlight": (c["select"], c["selectDisabled"]),
        "HighlightedText": (c["onAccent"], c["disabled"]),
        "Link": (c["link"], c["disabled"]),
        "LinkVisited": (c["visited"], c["disabled"]),
        "AlternateBase": same(c["alternate"]),
        "ToolTipBase": same(c["tooltip"]),
        "ToolTipText": (c["text"], c["disabled"]),
    }


def extended_roles(c):
    """Every extended role but those no look defines (14, 19-22, 25-27, 57, 58)."""
    return {
        "ToolButtonHighlight": c["toolHover"],
        "MenuItemHighlight": c["select"],
        "ChartPen": c["dim"],
        "ChartGrid": c["border"],
        "Layers1": c["alternate"],
        "Layers2": c["base"],
        "Layers3": c["control"],
        "ColorComponent1": c["hover"],
        "RangeGradientSlider1": c["deep"],
        "RangeGradientSlider2": c["dim"],
        "ColorWidget2Pen": c["dim"],
        "ColorPalette1": c["control"],
        "ColorPalette2": c["hover"],
        "ColorPaletteInnerFrame": c["shadow"],
        "ColorPaletteGradient0": c["alternate"],
        "ColorPaletteGradient1": c["control"],
        "ColorPaletteGradient2": c["hover"],
        "ColorButton1": c["control"],
        "ViewportTilteScheme": c["deep"],
        "OverlayEdge": c["accent"],
        "OverlayTransparent": c["accent"] + (60,),
        "SwatchesLine": c["shadow"],
        "HintText": c["text"],
        "HintBackground": c["tooltip"],
        "TabLineHighlight": c["accent"],
        "TabBorder": c["border"],
        "WindowTitle": c["text"],
        "WindowBorder": c["border"],
        "RulersBackground": c["alternate"],
        "RulersMarks": c["dim"],
        "RulersMouseMark": c["accent"],
        "NavigatorTicks": c["dim"],
        "RollupHeaderColor": c["alternate"],
        "IndicatorArrowBase": c["glyph"],
        "IndicatorArrowShadow": c["shadow"],
        "IndicatorArrowHidhlight": c["glyphStrong"],
        "IndicatorArrowDisabled": c["disabled"],
        "SliderFrame": c["border"],
        "SliderArrow": c["glyph"],
        "TopBarBackground": c["deep"],
        "ProgressBarBackground": c["deep"],
        "ProgressBarItem": c["accent"],
        "WindowBase": c["window"],
        "WindowAlternateBase": c["alternate"],
        "ViewportBackground": c["deep"],
        "DualSliderMiddleArea": c["accent"],
        "ViewportSplitterLine": c["border"],
        "ViewportSplitterLineDisabled": c["control"],
        "ButtonNormalColor": c["control"],
        "ButtonHoveredColor": c["toolHover"],
        "ButtonClickedColor": c["pressed"],
        "ButtonCheckedColor": c["accentDark"],
        "ButtonDisabledColor": c["alternate"],
        "RoundButtonNormalColor": c["control"],
        "RoundButtonHoveredColor": c["buttonHover"],
        "RoundButtonCheckedColor": c["select"],
        "RoundButtonClickedColor": c["buttonPressed"],
        "RoundButtonDisabledColor": c["alternate"],
        "TooLButtonBorder": c["border"],
        "RollupHeaderTextColor": c["text"],
        "RollupTableInnerBorderColor": c["control"],
        "SpinBoxBackgroundColor": c["base"],
        "ScrollAreaDelimeter": c["control"],
        "NavigatorImageFrameColor": c["border"],
        "SliderHandleColor": c["sliderHandle"],
        "SliderLeftColor": c["accent"],
        "SpinBoxFrameColor": c["border"],
        "BrushPresetHoveredColor": c["hover"],
        "NewDockPresetClickedColor": c["pressed"],
        "NewDockPresetHoveredColor": c["hover"],
        "NewDockPresetCheskedColor": c["select"],
        "FileInfoAlternativeColor": c["alternate"],
        "SliderHandleFrameColor": c["border"],
        "SliderDisableHandleColor": c["disabled"],
        "SliderDisableHandleFrameColor": c["control"],
        "ImageWindowCentralWidgetColor": c["deep"],
        "MenuAndComboboxSplittersColor": c["midlight"],
        "PicturePresetComboBackSelectColor": c["select"],
        "PicturePresetComboBackHoverColor": c["hover"],
        "PicturePresetComboFrameNormalColor": c["border"],
        "PicturePresetComboFrameSelectColor": c["accent"],
        "ProductModeHoveredColor": c["hover"],
        "ProductModeSelectedColor": c["select"],
        "ProductModeActiveColor": c["accent"],
        "OnKeyBoardFocusColor": c["accent"],
        "HighLightDecorationColor": c["accent"],
        "ScrollSliderColor": c["scrollSlider"],
        "TabBackgroundColor": c["window"],
        "TabRealBackgroundColor": c["base"],
        "ToolBarBackground": c["deep"],
        "SpinBoxShadowColor": c["shadow"],
        "ButtonHoveredFrame": c["dim"],
        "ButtonClickedFrame": c["accent"],
        "ToolButtonBG": c["base"],
        "ComboboxNormalColor": c["control"],
        "ComboboxHoveredColor": c["hover"],
        "ComboboxClickedColor": c["pressed"],
        "ComboBoxFrameColor": c["border"],
        "SliderRightColor": c["hover"],
        "ErrorText": c["error"],
    }


# Text over its background, as the widgets and the frameless dialogs show it.
STANDARD_TEXT_PAIRS = [("Text", "Base"), ("Text", "AlternateBase"), ("WindowText", "Window"),
                       ("ButtonText", "Button"), ("HighlightedText", "Highlight"),
                       ("ToolTipText", "ToolTipBase"), ("Link", "Base"), ("LinkVisited", "Base")]
EXTENDED_TEXT_PAIRS = [("WindowTitle", "TabBackgroundColor"), ("WindowTitle", "WindowBase"),
                       ("HintText", "HintBackground"),
                       ("RollupHeaderTextColor", "RollupHeaderColor")]
# Fills that the drawing puts HighlightedText on: hovered, checked and pressed push buttons,
# hovered tool buttons, selected menu items.
HIGHLIGHTED_TEXT_FILLS = ["RoundButtonHoveredColor", "RoundButtonCheckedColor",
                          "RoundButtonClickedColor", "ToolButtonHighlight", "ButtonHoveredColor",
                          "MenuItemHighlight"]
# A checked tool button that is not hovered keeps ButtonText on its hover fill.
BUTTON_TEXT_FILLS = ["ToolButtonHighlight", "ButtonHoveredColor"]
# Error messages stand on the dialog's body, its title band and its panels.
ERROR_TEXT_FILLS = ["TabRealBackgroundColor", "TabBackgroundColor", "WindowBase"]
# Disabled text, which needs 3:1, on the fills of disabled controls and of the dialogs.
DISABLED_TEXT_PAIRS = [("WindowText", "Window"), ("Text", "Base"), ("Text", "AlternateBase"),
                       ("ButtonText", "Button"), ("HighlightedText", "Highlight")]
DISABLED_TEXT_FILLS = ["RoundButtonDisabledColor", "ButtonDisabledColor", "ComboboxNormalColor",
                       "WindowBase", "TabBackgroundColor", "TabRealBackgroundColor"]


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def check_contrast(name, standard, extended):
    failures = []
    for text, back in STANDARD_TEXT_PAIRS:
        ratio = contrast(standard[text][0], standard[back][0])
        if ratio < 4.5:
            failures.append(f"{name}: {text} on {back} is {ratio:.2f}:1")
    for text, back in EXTENDED_TEXT_PAIRS:
        ratio = contrast(extended[text], extended[back])
        if ratio < 4.5:
            failures.append(f"{name}: {text} on {back} is {ratio:.2f}:1")
    for text, backs in (("HighlightedText", HIGHLIGHTED_TEXT_FILLS),
                        ("ButtonText", BUTTON_TEXT_FILLS)):
        for back in backs:
            ratio = contrast(standard[text][0], extended[back])
            if ratio < 4.5:
                failures.append(f"{name}: {text} on {back} is {ratio:.2f}:1")
    for text in ("Text",):
        for back in ("TabBackgroundColor", "TabRealBackgroundColor"):
            ratio = contrast(standard[text][0], extended[back])
            if ratio < 4.5:
                failures.append(f"{name}: {text} on {back} is {ratio:.2f}:1")
    for back in ERROR_TEXT_FILLS:
        ratio = contrast(extended["ErrorText"], extended[back])
        if ratio < 4.5:
            failures.append(f"{name}: ErrorText on {back} is {ratio:.2f}:1")
    for text, back in DISABLED_TEXT_PAIRS:
        ratio = contrast(standard[text][1], standard[back][1])
        if ratio < 3:
            failures.append(f"{name}: disabled {text} on {back} is {ratio:.2f}:1")
    for text in ("WindowText", "Text", "ButtonText"):
        for back in DISABLED_TEXT_FILLS:
            ratio = contrast(standard[text][1], extended[back])
            if ratio < 3:
                failures.append(f"{name}: disabled {text} on {back} is {ratio:.2f}:1")
    return failures


def items(rgb):
    return "".join(f"{v};" for v in rgb)


def palette_document(lines):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE palette>\n<palette version="1.0">\n'
            + "".join(lines) + "</palette>\n")


def standard_document(roles):
    return palette_document(
        f'  <color name="{name}" active="{items(on)}" inactive="{items(on)}" '
        f'disabled="{items(off)}"/>\n' for name, (on, off) in roles.items())


def extended_document(roles):
    return palette_document(
        f'  <color name="{name}" active="{items(v)}" inactive="{items(v)}" disabled="{items(v)}"/>\n'
        for name, v in roles.items())


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb[:3]


def drawing(template, **colours):
    text = (DRAWINGS / template).read_text()
    return Template(text).substitute({k: v if isinstance(v, str) else hex_colour(v)
                                      for k, v in colours.items()})


def look_icons(c):
    """File name in icons/ -> SVG text."""
    icons = {}
    # Check boxes and radio buttons: plain, "-hovered", "-clicked", "-disabled".
    off = {"": dict(frame=c["indicatorFrame"], fill=c["base"]),
           "-hovered": dict(frame=c["accent"], fill=c["base"]),
           "-clicked": dict(frame=c["accent"], fill=c["pressed"]),
           "-disabled": dict(frame=c["disabled"], fill=c["window"])}
    on = {"": dict(frame=c["select"], fill=c["select"], mark=c["onAccent"]),
          "-hovered": dict(frame=c["accentLight"], fill=c["accentLight"], mark=c["onAccent"]),
          "-clicked": dict(frame=c["accentDark"], fill=c["accentDark"], mark=c["onAccent"]),
          "-disabled": dict(frame=c["disabled"], fill=c["disabled"], mark=c["window"])}
    for suffix in off:
        icons[f"skin-checkbox-normal{suffix}.svg"] = drawing("checkbox-normal.svg", **off[suffix])
        icons[f"skin-checkbox-checked{suffix}.svg"] = drawing("checkbox-checked.svg", **on[suffix])
        icons[f"skin-checkbox-partial{suffix}.svg"] = drawing("checkbox-partial.svg", **on[suffix])
        icons[f"skin-radiobutton-normal{suffix}.svg"] = drawing("radiobutton-normal.svg",
                                                                **off[suffix])
        icons[f"skin-radiobutton-checked{suffix}.svg"] = drawing("radiobutton-checked.svg",
                                                                 **on[suffix])
    # The drop-down arrow of combo boxes, spin boxes and tool-button menus.
    for state, glyph in (("normal", c["glyph"]), ("checked", c["glyphStrong"]),
                         ("disabled", c["disabled"])):
        icons[f"std-arrow_down-{state}.svg"] = drawing("arrow_down.svg", glyph=glyph)
    # Title-bar and caption buttons.
    plain = {"": dict(back="none", glyph=c["glyph"]),
             "-hovered": dict(back=c["hover"], glyph=c["glyphStrong"]),
             "-clicked": dict(back=c["pressed"], glyph=c["glyphStrong"]),
             "-disabled": dict(back="none", glyph=c["disabled"])}
    closing = dict(plain, **{"-hovered": dict(back=c["danger"], glyph=c["onAccent"]),
                             "-clicked": dict(back=c["dangerDark"], glyph=c["onAccent"])})
    buttons = {"std-top-icon-minw": ("caption-minw.svg", plain),
               "std-top-icon-maxw": ("caption-maxw.svg", plain),
               "std-top-icon-restoresize": ("caption-restoresize.svg", plain),
               "std-top-icon-closew": ("caption-closew.svg", closing),
               "std-menu_expander": ("menu_expander.svg", plain)}
    for prefix, (template, states) in buttons.items():
        for suffix, colours in states.items():
            icons[f"{prefix}-normal{suffix}.svg"] = drawing(template, **colours)
    # Standard icons of message boxes and file dialogs.
    for kind in ("Information", "Warning", "Critical", "Question"):
        icons[f"MessageBox{kind}-normal.svg"] = drawing(f"messagebox-{kind.lower()}.svg",
                                                         info=c["info"], warning=c["warning"],
                                                         danger=c["danger"])
    for name in ("to_parent", "new_folder", "view_detail", "view_thumb", "view_list",
                 "arrow_back", "arrow_forward"):
        icons[f"std-{name}-normal.svg"] = drawing(f"{name}.svg", glyph=c["glyph"],
                                                  accent=c["accent"])
    # The program's own icons.
    if c["program_icons"]:
        for name in ("harbell-cloud", "harbell-folder", "harbell-memory", "harbell-server"):
            icons[f"{name}.svg"] = drawing(f"{name}.svg", glyph=c["glyph"], accent=c["accent"])
        for name in ("harbell-models", "harbell-settings", "harbell-theme-moon",
                     "harbell-theme-sun"):
            icons[f"{name}-normal.svg"] = drawing(f"{name}.svg", glyph=c["glyph"],
                                                  accent=c["accent"])
    return icons


# Raster pictures as pixel maps: '.' is transparent.
HANDLE_GRIP = ["121",
               "232",
               "121"]  # colour-table entries 1-3; the splitter drawing replaces them

SIZE_GRIP = ["................",
             "................",
             "................",
             "................",
             "............##..",
             "............##..",
             "................",
             "................",
             "........##..##..",
             "........##..##..",
             "................",
             "................",
             "....##..##..##..",
             "....##..##..##..",
             "................",
             "................"]


def png(width, height, colour_type, rows, extra_chunks=()):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + b"".join(chunk(kind, data) for kind, data in extra_chunks)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def handle_grip_png(c):
    # An indexed picture: entry 0 stays transparent, 1-3 are placeholders in the look's colours.
    table = [(0, 0, 0), c["window"], c["midlight"], c["light"]]
    palette = b"".join(bytes(rgb) for rgb in table)
    rows = [bytes(int(ch) for ch in line) for line in HANDLE_GRIP]
    return png(len(HANDLE_GRIP[0]), len(HANDLE_GRIP), 3, rows,
               [(b"PLTE", palette), (b"tRNS", b"\0")])


def size_grip_png(c):
    dot = bytes(c["glyph"]) + b"\xff"
    rows = [b"".join(dot if ch == "#" else b"\0\0\0\0" for ch in line) for line in SIZE_GRIP]
    return png(len(SIZE_GRIP[0]), len(SIZE_GRIP), 6, rows)


def qrc(prefix, files):
    entries = "".join(
        f'    <file compress="9" threshold="0">{f}</file>\n' if f == "Extended.palette"
        else f"    <file>{f}</file>\n" for f in files)
    return (f'<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="{prefix}">\n'
            f"{entries}  </qresource>\n</RCC>\n")


def write(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    if isinstance(content, str):
        path.write_text(content)
    else:
        path.write_bytes(content)


def main():
    failures = []
    for name, look in LOOKS.items():
        c = dict(COMMON, **look)
        standard = standard_roles(c)
        extended = extended_roles(c)
        failures += check_contrast(name, standard, extended)
        folder = HERE / name
        shutil.rmtree(folder, ignore_errors=True)
        write(folder / "Standard.palette", standard_document(standard))
        write(folder / "Extended.palette", extended_document(extended))
        pictures = {f"icons/{file}": svg for file, svg in look_icons(c).items()}
        pictures["icons/skin-toolbar-handle-simple.png"] = handle_grip_png(c)
        pictures["icons/skin-statusbar-resizeico.png"] = size_grip_png(c)
        for file, content in pictures.items():
            write(folder / file, content)
        files = ["Standard.palette", "Extended.palette"] + sorted(pictures)
        write(folder / f"{name}.qrc", qrc(f"/Styles/{name}", files))
    if failures:
        sys.exit("Contrast too low:\n" + "\n".join(failures))


if __name__ == "__main__":
    main()
