#pragma once

#include "framework/Shell.h"

#include <QHash>
#include <QStringList>

// A shell that runs nothing: it records the commands it is given and answers
// each from its table, or with the outcome it was made with when the table
// has no answer. Installed with fw::Seam<fw::Shell::Runner>::Override.
class RecordingShell : public fw::Shell::Runner
{
public:
    explicit RecordingShell(fw::Shell::Outcome otherwise, QHash<QString, fw::Shell::Outcome> answers = {})
        : answers(std::move(answers))
        , m_log(commands)
        , m_otherwise(std::move(otherwise))
    {
    }

    // The commands go into the caller's list instead of the shell's own.
    RecordingShell(QStringList &log, fw::Shell::Outcome otherwise)
        : m_log(log)
        , m_otherwise(std::move(otherwise))
    {
    }

    fw::Shell::Outcome Run(const QString &command) override
    {
        m_log.append(command);
        return answers.value(command, m_otherwise);
    }

    QHash<QString, fw::Shell::Outcome> answers;
    QStringList commands;

private:
    QStringList &m_log;
    fw::Shell::Outcome m_otherwise;
};
