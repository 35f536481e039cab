#pragma once
// The text chunks, one per feature area, each in its own file under strings/. Rows are added
// to the area's file; the chunk list and its order live in app_strings.cpp.

#include "l10n/string_entry.h"

#include <span>

namespace orva::l10n::strings {

std::span<const StringEntry> commonStrings();        // common and count
std::span<const StringEntry> errorsStrings();        // errors
std::span<const StringEntry> shellStrings();         // shell
std::span<const StringEntry> widgetsStrings();       // widgets
std::span<const StringEntry> sessionStrings();       // session
std::span<const StringEntry> startupStrings();       // startup
std::span<const StringEntry> authStrings();          // auth
std::span<const StringEntry> onboardingStrings();    // onboarding
std::span<const StringEntry> homeStrings();          // home
std::span<const StringEntry> searchStrings();        // search
std::span<const StringEntry> notificationsStrings(); // notifications
std::span<const StringEntry> curriculumStrings();    // curriculum
std::span<const StringEntry> unitStrings();          // unit
std::span<const StringEntry> lessonStrings();        // lesson
std::span<const StringEntry> summaryStrings();       // summary
std::span<const StringEntry> documentsStrings();     // documents
std::span<const StringEntry> exercisesStrings();     // exercises
std::span<const StringEntry> examsStrings();         // exams
std::span<const StringEntry> quizStrings();          // quiz (Arabic only for now)
std::span<const StringEntry> reviewsStrings();       // reviews
std::span<const StringEntry> libraryStrings();       // library
std::span<const StringEntry> moreStrings();          // more
std::span<const StringEntry> profileStrings();       // profile
std::span<const StringEntry> settingsStrings();      // settings
std::span<const StringEntry> aboutStrings();         // about
std::span<const StringEntry> labCommonStrings();     // lab.common and lab.guide
std::span<const StringEntry> labChemistryStrings();  // the chemistry and heat experiments
std::span<const StringEntry> labMechanicsStrings();  // the mechanics experiments
std::span<const StringEntry>
labElectricityStrings();                        // the electricity, optics and decay experiments
std::span<const StringEntry> plannerStrings();  // planner
std::span<const StringEntry> subjectsStrings(); // subjects

} // namespace orva::l10n::strings
