# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What Qt for Windows (scripts/targets/qt-windows.sh) and Qt for Linux
# (scripts/targets/qt-linux.sh) are built with alike, sourced by both.

# Qt Lite: the features of Qt 6 and Qt 5 (the same names) turned off. Qt 6 spells them
# with underscores (-DFEATURE_NAME=OFF), Qt 5 with dashes (-no-feature-NAME). What stays:
# one window with a label, a push button and a message box (with the check box and button
# box it is made of), painting, text, timers, files, regular expressions, processes (the
# start-up benchmark), accessibility, the item model base class (Core needs it), XPM images
# (the windows plugin's drag cursors), menus (Qt 5's actions need them), Fusion and the
# native Windows styles, with the widgets their code names: the radio button, group box,
# header and list views, text edit, input dialog, combo and spin boxes, line edit, scroll
# area and bar, tool buttons and bars, tab bars and widgets, table and tree views and main
# windows; Qt 6's Windows 11 style also command link buttons, drop shadows and the
# application's style sheet.
lite=(
    # widgets nobody here shows
    effects datetimeedit textbrowser splashscreen splitter formlayout lcdnumber fontcombobox
    toolbox buttongroup dockwidget mdiarea statusbar menubar contextmenu progressbar dial
    scroller syntaxhighlighter rubberband tooltip statustip sizegrip calendarwidget
    keysequenceedit colordialog filedialog fontdialog progressdialog errormessage wizard
    datawidgetmapper columnview completer fscompleter undocommand undostack undogroup
    undoview style-stylesheet
    # item models, rich text formats, image formats and other files
    filesystemmodel proxymodel sortfilterproxymodel identityproxymodel transposeproxymodel
    concatenatetablesproxymodel stringlistmodel texthtmlparser textmarkdownreader
    textmarkdownwriter textodfwriter cssparser pdf picture movie gif ico imageformat_ppm
    imageformat_xbm image_text imageio-text-loading mimetype xmlstream
    # desktop services the program does its own way, or not at all
    draganddrop systemtrayicon sessionmanager whatsthis desktopservices filesystemwatcher
    sharedmemory systemsemaphore gestures timezone jalalicalendar hijricalendar
    islamiccivilcalendar sha3-fast
)

# qt6_lite_options KEPT...: Qt 6's options (in lite_options) for the Qt Lite list but KEPT,
# and without the permissions API, which only mobile and macOS programs ask.
qt6_lite_options() {
    local feature kept
    lite_options=()
    for feature in "${lite[@]}"; do
        for kept; do [ "$feature" != "$kept" ] || continue 2; done
        lite_options+=("$feature")
    done
    lite_options=("${lite_options[@]//-/_}" permissions)
    lite_options=("${lite_options[@]/#/-DFEATURE_}")
    lite_options=("${lite_options[@]/%/=OFF}")
}

# Each Qt builds its bundled harfbuzz as harfbuzz's own single file (src/harfbuzz.cc) does,
# in a fifth of the time its files take one by one, and without the subsetter, which Qt
# never calls: a change appended to the build file of that harfbuzz. Qt 6's own
# hb-dummy.cc holds two files that harfbuzz.cc has too.
harfbuzz_build_6=src/3rdparty/harfbuzz-ng/CMakeLists.txt
harfbuzz_change_6='get_target_property(listed BundledHarfbuzz SOURCES)
list(FILTER listed INCLUDE REGEX "[.]cc$")
set_source_files_properties(${listed} PROPERTIES HEADER_FILE_ONLY ON)
target_sources(BundledHarfbuzz PRIVATE src/harfbuzz.cc)
set_source_files_properties(src/harfbuzz.cc PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)'

# Qt builds its Gui module one file at a time on Windows and Linux, for name clashes: batched
# as the other modules are, it builds in two thirds of the steps, with the two Windows files
# that clash with others compiled alone. A change appended to its build file.
gui_build_6=src/gui/CMakeLists.txt
gui_change_6='set_target_properties(Gui PROPERTIES UNITY_BUILD ON)
set_source_files_properties(rhi/qrhid3d12.cpp text/windows/qwindowsfontengine.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)'

# What Qt 6 builds that nothing here links: the minimal platform, the framebuffer support
# that only the framebuffer platforms use, and the input context plugins (a one-file program
# links only the plugins it names). Each is a folder and the build file that adds it, whose
# add_subdirectory() line is removed; the notices say so.
unused_6=(src/plugins/platforms:minimal src/platformsupport:fbconvenience
    src/plugins:platforminputcontexts)
unused_change_6="Not built, their add_subdirectory() lines removed: ${unused_6[*]}"

# drop_unused_6 SOURCE: removes those lines from the Qt 6 source in SOURCE.
drop_unused_6() {
    local entry pattern file
    for entry in "${unused_6[@]}"; do
        pattern="^ *add_subdirectory(${entry#*:})\$" file=$1/${entry%%:*}/CMakeLists.txt
        grep -q "$pattern" "$file" || die "no add_subdirectory(${entry#*:}) in $file"
        sed -i "/$pattern/d" "$file"
    done
}
