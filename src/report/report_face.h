#pragma once

#include <QStringList>

namespace emission::report {

// The families the report draws with, the first preferred: a copy of WenQuanYi Zen Hei that maps
// only ASCII, Latin-1, the full-width forms and the characters of the report's own texts, then
// the whole face, then DejaVu Sans. The copy has the same glyphs and metrics, so the report looks
// the same; it is there because Qt's PDF writer, for each face it embeds, looks up every code
// point of the Basic Multilingual Plane and searches the document's glyphs for each one the face
// maps, which for the whole face (some 40,000 characters) took a third of the time of a report.
// A character beyond the copy comes from the whole face.
//
// The first call makes the copy and adds it to Qt's font database: make it on the application's
// thread before reports are drawn on others. Without the whole face or where the copy cannot be
// made, the list lacks the copy.
QStringList ReportFamilies();

}  // namespace emission::report
