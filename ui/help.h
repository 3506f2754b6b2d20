#pragma once
// The help pages beside the program.

#include <QString>

class QWidget;

// Opens a help topic ("Html\\city.htm") from the help pages beside the
// program; a missing topic is ignored.
bool ShowHelpTopic(const QString &topic);
QString HelpFolder();
// The window help windows belong to (the main window); they close with it.
void SetHelpOwner(QWidget *owner);
