#pragma once
// libxlsxwriter, loaded when the first spreadsheet is written instead of when the program starts: the
// library brings its zip and crypto libraries along, and no start needs any of them. The members are
// the library's own functions with their own types, called as `xlsx->workbook_new(...)`.
#include <QString>

#include <xlsxwriter.h>

// The functions the spreadsheets use.
#define DV_XLSXWRITER_FUNCTIONS(X)                                                                                     \
    X(workbook_new)                                                                                                    \
    X(workbook_new_opt)                                                                                                \
    X(workbook_add_format)                                                                                             \
    X(workbook_add_worksheet)                                                                                          \
    X(workbook_close)                                                                                                  \
    X(format_set_align)                                                                                                \
    X(format_set_bold)                                                                                                 \
    X(format_set_border)                                                                                               \
    X(format_set_bottom)                                                                                               \
    X(format_set_top)                                                                                                  \
    X(format_set_font_name)                                                                                            \
    X(format_set_font_size)                                                                                            \
    X(format_set_text_wrap)                                                                                            \
    X(worksheet_activate)                                                                                              \
    X(worksheet_center_horizontally)                                                                                   \
    X(worksheet_fit_to_pages)                                                                                          \
    X(worksheet_merge_range)                                                                                           \
    X(worksheet_set_column)                                                                                            \
    X(worksheet_set_row)                                                                                               \
    X(worksheet_set_landscape)                                                                                         \
    X(worksheet_set_portrait)                                                                                          \
    X(worksheet_set_margins)                                                                                           \
    X(worksheet_set_paper)                                                                                             \
    X(worksheet_write_blank)                                                                                           \
    X(worksheet_write_string)                                                                                          \
    X(lxw_strerror)

struct XlsxWriterLibrary {
#define DV_XLSXWRITER_MEMBER(name) decltype(&::name) name = nullptr;
    DV_XLSXWRITER_FUNCTIONS(DV_XLSXWRITER_MEMBER)
#undef DV_XLSXWRITER_MEMBER

    // The library, loaded at the first call and kept; nullptr when it cannot be loaded or lacks a
    // function, with the reason in *reason (every later call gives the same answer).
    static const XlsxWriterLibrary* Get(QString* reason = nullptr);
};
