#pragma once
// The help pages beside the program.

#include <QString>

// Opens a help topic ("Html\\city.htm") from the help pages beside the
// program; a missing topic is ignored.
bool ShowHelpTopic(const QString &topic);
QString HelpFolder();
