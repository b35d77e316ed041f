#include "MenuItems.h"

#include "core/App.h"
#include "core/TT.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace MenuItems {

namespace {

const char *const kCommandProperty = "editCommand";

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

bool clipboardHasText()
{
    const QMimeData *data = clipboard()->mimeData();
    return data && data->hasText();
}

// The text field that has the keyboard, as one of the two kinds of field.
struct FocusedField
{
    QLineEdit *line = nullptr;
    QTextEdit *text = nullptr;
    QPlainTextEdit *plain = nullptr;

    static FocusedField Current()
    {
        QWidget *focus = QApplication::focusWidget();
        return {qobject_cast<QLineEdit *>(focus), qobject_cast<QTextEdit *>(focus),
                qobject_cast<QPlainTextEdit *>(focus)};
    }

    bool exists() const { return line || text || plain; }

    bool editable() const
    {
        if (line)
            return !line->isReadOnly();
        if (text)
            return !text->isReadOnly();
        return plain && !plain->isReadOnly();
    }

    bool hasSelection() const
    {
        if (line)
            return line->hasSelectedText();
        if (text)
            return text->textCursor().hasSelection();
        return plain && plain->textCursor().hasSelection();
    }

    bool isEmpty() const
    {
        if (line)
            return line->text().isEmpty();
        if (text)
            return text->document()->isEmpty();
        return !plain || plain->document()->isEmpty();
    }
};

} // namespace

QAction *AddItem(QMenu &menu, QObject &owner, const QString &name, const QString &caption,
                 const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, &owner);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    menu.addAction(action);
    return action;
}

QAction *AddSeparator(QMenu &menu, QObject &owner, const QString &name)
{
    auto *separator = new QAction(&owner);
    separator->setSeparator(true);
    separator->setObjectName(name);
    menu.addAction(separator);
    return separator;
}

void AddEditItems(QMenu &menu, QObject &owner)
{
    struct Item
    {
        const char *name;
        QString caption;
        QKeySequence shortcut;
        EditCommand command;
    };
    const Item items[] = {
        {"EditCut", TT::MM_Cut(), QKeySequence(Qt::CTRL | Qt::Key_X), EditCommand::Cut},
        {"EditCopy", TT::MM_Copy(), QKeySequence(Qt::CTRL | Qt::Key_C), EditCommand::Copy},
        {"EditPaste", TT::MM_Paste(), QKeySequence(Qt::CTRL | Qt::Key_V), EditCommand::Paste},
        {"EditClear", TT::MM_Delete(), {}, EditCommand::Clear},
    };
    const auto add = [&](const Item &item) {
        QAction *action = AddItem(menu, owner, QString::fromLatin1(item.name), item.caption, item.shortcut);
        action->setProperty(kCommandProperty, int(item.command));
        QObject::connect(action, &QAction::triggered, [command = item.command] { Run(command); });
    };
    for (const Item &item : items)
        add(item);
    AddSeparator(menu, owner, QStringLiteral("UntitledMenu0"));
    add({"EditSelectAll", TT::MM_SelectAll(), QKeySequence(Qt::CTRL | Qt::Key_A), EditCommand::SelectAll});
}

bool CanRun(EditCommand command)
{
    const FocusedField field = FocusedField::Current();
    if (!field.exists())
        return false;
    switch (command) {
    case EditCommand::Cut:
    case EditCommand::Clear:
        return field.editable() && field.hasSelection();
    case EditCommand::Copy:
        return field.hasSelection();
    case EditCommand::Paste:
        return field.editable() && clipboardHasText();
    case EditCommand::SelectAll:
        return !field.isEmpty();
    }
    return false;
}

void Run(EditCommand command)
{
    if (!CanRun(command))
        return;
    const FocusedField field = FocusedField::Current();
    switch (command) {
    case EditCommand::Cut:
        if (field.line)
            field.line->cut();
        else if (field.text)
            field.text->cut();
        else
            field.plain->cut();
        break;
    case EditCommand::Copy:
        if (field.line)
            field.line->copy();
        else if (field.text)
            field.text->copy();
        else
            field.plain->copy();
        break;
    case EditCommand::Paste:
        if (field.line)
            field.line->paste();
        else if (field.text)
            field.text->paste();
        else
            field.plain->paste();
        break;
    case EditCommand::Clear:
        if (field.line) {
            field.line->del();
        } else if (field.text) {
            QTextCursor cursor = field.text->textCursor();
            cursor.removeSelectedText();
            field.text->setTextCursor(cursor);
        } else {
            QTextCursor cursor = field.plain->textCursor();
            cursor.removeSelectedText();
            field.plain->setTextCursor(cursor);
        }
        break;
    case EditCommand::SelectAll:
        if (field.line)
            field.line->selectAll();
        else if (field.text)
            field.text->selectAll();
        else
            field.plain->selectAll();
        break;
    }
}

QAction *AddAboutItem(QMenu &menu, QObject &owner)
{
    QAction *about = AddItem(menu, owner, QStringLiteral("MI_About"), TT::LIC_AboutApp());
    about->setMenuRole(QAction::AboutRole);
    QObject::connect(about, &QAction::triggered, [] {
        if (App *app = App::Instance())
            app->MI_About_Action();
    });
    return about;
}

QAction *AddQuitItem(QMenu &menu, QObject &owner)
{
    QAction *quit = AddItem(menu, owner, QStringLiteral("MI_Quit"), TT::MM_Quit(),
                            QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, [] {
        if (fw::Application *app = fw::Application::Instance())
            app->Quit(0);
    });
    return quit;
}

void EnableWhileOpen(QMenu &menu)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
        for (QAction *action : menu.actions()) {
            const QVariant command = action->property(kCommandProperty);
            if (command.isValid())
                action->setEnabled(CanRun(EditCommand(command.toInt())));
        }
    });
    QObject::connect(&menu, &QMenu::aboutToHide, &menu, [&menu] {
        for (QAction *action : menu.actions())
            action->setEnabled(true);
    });
}

} // namespace MenuItems
