#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace emission::report {

// The report's typeface and the family that stands in for it where it lacks a character.
inline const QString kWholeFamily = QStringLiteral("WenQuanYi Zen Hei");
inline const QString kFallbackFamily = QStringLiteral("DejaVu Sans");

// A font file and the face's index in it (a collection holds several).
struct FaceFile {
    std::string path;
    unsigned index;
};

// Where fontconfig finds the family's face; none where it gives another family instead.
// std::bad_alloc where fontconfig runs short of memory.
std::optional<FaceFile> FindFaceFile(const QString& family);

// A copy of WenQuanYi Zen Hei, as a font file, that maps only ASCII, Latin-1, the full-width
// forms and the characters of the report's own texts, with the same glyphs and metrics: a report
// made of these needs only a small part of the face. Made at the first call, with HarfBuzz's
// subsetter; empty without the whole face (or where its file cannot be read). Memory that runs
// short for the copy throws std::bad_alloc, and the next call tries again.
const QByteArray& ReportFaceCopy();

// The families the report draws with on a painter, the first preferred: the copy (added to Qt's
// font database under a family of its own), then the whole face, then DejaVu Sans. The copy is
// there because Qt's PDF engine (behind a printer that prints to a file), for each face it
// embeds, looks up every code point of the Basic Multilingual Plane and searches the document's
// glyphs for each one the face maps, which for the whole face (some 40,000 characters) took a
// third of the time of a report. A character beyond the copy comes from the whole face.
//
// The first call adds the copy to Qt's font database: make it on the application's thread before
// reports are drawn on others. Without the whole face or where the copy cannot be made, the list
// lacks the copy.
QStringList ReportFamilies();

}  // namespace emission::report
