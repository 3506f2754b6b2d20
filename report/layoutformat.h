#pragma once
// Report layouts saved as data: a JSON document describing a banded layout
// the way the engine's classes do (report.h). Read back, it gives a Report
// whose sections and controls are those a constructor would have made, so
// it lays out and renders exactly as the same layout written in C++; a C++
// layout is written out the same way (its event handlers stay behind: they
// are code).
//
// The document (every key but "format" and "version" may be left out; an
// absent key keeps the engine's default, given in brackets):
//
//   {
//     "format": "personnel-report-layout",
//     "version": 1,                       // this program reads up to kReportLayoutVersion
//     "title": "ليست پرسنل",
//     "page": {
//       "paper": "A4" | "A5" | "column80" | "column132",            [A4]
//       "orientation": "portrait" | "landscape",                     [portrait]
//       "margins": {"left": 28, "top": 28, "right": 28, "bottom": 28}, // points [28 each]
//       "rightToLeft": true                                          [true]
//     },
//     "font": FONT,                       // the report's font [Tahoma 9]
//     "emptyText": "...",                 // the message of an empty report
//     "checkEmpty": true,                 // false: an empty report prints an empty page
//     "sections": {
//       "reportHeader": SECTION, "pageHeader": SECTION, "detail": SECTION,
//       "pageFooter": SECTION, "reportFooter": SECTION
//     },
//     "groups": [                         // outermost first
//       {"fields": ["LastDeparteman"], "header": SECTION, "footer": SECTION}
//     ]
//   }
//
//   FONT:    {"family": "Tahoma", "size": 9, "bold": false, "italic": false,
//             "underline": false}; on an item, the parts given change the
//             report's font for that item.
//
//   SECTION: {"name": "...", "height": 16 (points), "visible": true,
//             "newPage": "none" | "before" | "after" | "both",
//             "background": "#rrggbb",
//             "columns": {"count": 1..50, "order": "acrossThenDown" | "downThenAcross"},
//             "items": [ITEM, ...]}
//             "columns" is read on the detail section only.
//
//   ITEM:    {"kind": KIND, "name": "...",
//             "right": 0, "top": 0, "width": 0, "height": 0,
//             ...}
//     Geometry in points; "right" is the distance from the reading edge
//     (the right edge of a right-to-left report). Common keys:
//       "font": FONT, "align": "leading" | "center" | "trailing",
//       "verticalAlign": "top" | "center" | "bottom", "wordWrap": false,
//       "canGrow": false, "color": "#rrggbb" [black], "background": "#rrggbb"
//       [none], "border": false, "penWidth": 0.5, "visible": true,
//       "format": "#,##0" | "yyyy/mm/dd" | "fa:..." (Report::formatValue),
//       "pattern": "صفحه %1" (a text around the value, which stands at %1;
//       "pageNofM" needs %2 for the count too).
//     KIND and its own keys:
//       "label"       "text"
//       "field"       "field" (the bound column), "summary": "sum" | "count",
//                     "running": "group" | "all"; a count without a field is
//                     a row number
//       "line"        from ("right", "top") to ("right2", "top2")
//       "box"         a frame (and "background")
//       "picture"     "field" (a column holding the image's bytes) or
//                     "image" (PNG, base64)
//       "checkBox"    "field" (ticked when true or non-zero), "text" (caption)
//       "subReport"   "layout": a document of its own (without "format",
//                     "version" and "page"); "source": {"view": NAME,
//                     "link": [{"column": C, "hostField": H}], "order": [C...]}:
//                     its rows are those of the table or view NAME whose
//                     columns C hold the host row's values of H (bound
//                     values), read on the host report's connection
//       "pageNumber", "pageCount", "pageNofM" (pattern "%1 از %2"),
//       "date" (today's Solar Hijri date in "format", yyyy/mm/dd by default),
//       "time" ("format" as QTime gives it, HH:mm by default)
//
// A file that is no JSON, is cut short, comes from a newer version of the
// program, names an item kind unknown here or holds a value out of its
// range is refused with a message in Persian saying which and where.

#include "report/report.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

inline constexpr int kReportLayoutVersion = 1;

// A sub-report as data: its own layout and where its rows come from.
struct RptSubLayout {
    QJsonObject layout; // sections, groups, font (as the document above)
    QString view;       // the table or view its rows are read from
    struct Link {
        QString column;    // of the view
        QString hostField; // of the host's current row
    };
    QList<Link> links;
    QStringList order; // columns of the view
};

// A sub-report control made from data (what a loaded layout holds; a C++
// layout that wants to be saved uses it instead of ReportSection::subReport).
ReportControl &AddSubLayout(ReportSection &section, std::shared_ptr<const RptSubLayout> sub, qreal right, qreal top,
                            qreal width, qreal height);

// The layout of a report as the document above. False, with the reason in
// Persian, when the layout has a sub-report made by code only.
bool ReportLayoutToJson(const Report &report, QJsonObject &out, QString *error = nullptr);
bool WriteReportLayout(const Report &report, QByteArray &out, QString *error = nullptr);
bool SaveReportLayoutFile(const Report &report, const QString &path, QString *error = nullptr);

// Reads a document into a report that has no sections filled yet (the
// report's data source is the caller's). False, with the reason in Persian,
// for a document that cannot be read; the report is then left part-filled
// and is best thrown away.
bool ReadReportLayout(const QByteArray &data, Report &into, QString *error = nullptr);
// A new report from a document or a file; nullptr with the reason.
std::unique_ptr<Report> LoadReportLayout(const QByteArray &data, QString *error = nullptr);
std::unique_ptr<Report> LoadReportLayoutFile(const QString &path, QString *error = nullptr);
