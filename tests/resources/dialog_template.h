// Reads a dialog template resource (DLGTEMPLATE or DLGTEMPLATEEX) into plain
// values, so tests can check a template's controls without creating windows.
#ifndef VX318UT_TESTS_DIALOG_TEMPLATE_H
#define VX318UT_TESTS_DIALOG_TEMPLATE_H

#include <windows.h>

#include <string>
#include <vector>

struct TemplateItem {
    int id;
    std::string window_class;   // predefined classes by name, e.g. "Button"
    std::string text;
    DWORD style;
    short x, y, cx, cy;
};

struct DialogTemplate {
    DWORD style;
    short cx, cy;
    std::string caption;
    int point_size;
    std::string font;
    std::vector<TemplateItem> items;
};

// 1 when the resource of that name is a template that parses to its end.
int read_dialog_template(HMODULE module, const char *name, DialogTemplate *out);

#endif
