#pragma once
// F1 in a subsystem's window opens that subsystem's help page: the window's class (or one of
// its parents' classes) names a topic, and the topic's page lies beside the program's help in
// a folder per language ("de/macros.html", "en/macros.html").
#include <QString>

class QWidget;

// The topic of the window `w` belongs to, looked up from `w` outwards through its parents and
// their base classes; empty when none of them has one of its own.
QString HelpTopicOf(const QWidget* w);

// The page of `topic` in the language's folder beside `helpFile` ("de" or "en"), when it
// exists; else `helpFile` itself.
QString HelpPageFor(const QString& helpFile, const QString& topic, bool english);
