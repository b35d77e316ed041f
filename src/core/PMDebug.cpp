#include "PMDebug.h"

#include "App.h"
#include "TT.h"
#include "framework/Desktop.h"
#include "framework/Shell.h"
#include "framework/Text.h"

#include <QSet>

namespace PMDebug {

namespace {

// True when the command succeeded and its output starts with `name`.
bool answered(const fw::Shell &shell, const QString &name)
{
    return shell.ErrorCode() == 0 && fw::Text::InStr(shell.Result(), name) == 1;
}

// sysctl prints "name: value" and a line end; the value lies between the
// first blank and the last character.
QString valueText(const QString &output)
{
    const int blank = output.indexOf(QLatin1Char(' '));
    return output.mid(blank + 1, output.length() - blank - 2);
}

} // namespace

// Once the program is quitting, each message is shown once: a damaged file
// that fails the same check for every entry must not hold the user, or the
// end of the program, box after box.
void Error(const QString &message)
{
    static QSet<QString> shownWhileQuitting;
    App *const app = App::Instance();
    const bool quitting = app && app->IsQuitting();
    if (!quitting)
        shownWhileQuitting.clear();
    if (!quitting || !shownWhileQuitting.contains(message)) {
        shownWhileQuitting.insert(message);
        fw::Desktop::MsgBox(TT::ERR_Title() + QStringLiteral("\r\r") + message);
    }
    // A failed start-up must not look like a normal end to whoever started us.
    if (app)
        app->Quit(1);
}

int GetMacCPUType()
{
    int result = 1;
    fw::Shell shell;
    shell.SetMode(0);
    shell.Execute(QStringLiteral("sysctl hw.cputype"));
    if (answered(shell, QStringLiteral("hw.cputype: "))) {
        const double type = fw::Text::Val(valueText(shell.Result()));
        shell.Execute(QStringLiteral("sysctl hw.cpusubtype"));
        if (answered(shell, QStringLiteral("hw.cpusubtype: "))) {
            const double subtype = fw::Text::Val(valueText(shell.Result()));
            if (type == 18 && subtype == 9)
                result = 3;
            else if (type == 18 && (subtype == 10 || subtype == 11))
                result = 4;
            else if (type == 18 && subtype == 100)
                result = 5;
            else if (type == 7 && subtype == 4)
                result = 6;
            else
                result = 2;
        }
    }
    shell.Close();
    return result;
}

int GetMacCPUSpeed()
{
    int result = -1;
    fw::Shell shell;
    shell.SetMode(0);
    shell.Execute(QStringLiteral("sysctl hw.cpufrequency"));
    if (answered(shell, QStringLiteral("hw.cpufrequency: "))) {
        const QString output = shell.Result();
        const double hertz = fw::Text::Val(output.mid(output.indexOf(QLatin1Char(' ')) + 1));
        result = static_cast<int>(hertz / 1000000.0);
    }
    shell.Close();
    return result;
}

} // namespace PMDebug
