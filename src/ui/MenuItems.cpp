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

// What differs between the one-line field and the two kinds of text edit.
bool hasSelection(const QLineEdit &field)
{
    return field.hasSelectedText();
}
template<typename TextEdit>
bool hasSelection(const TextEdit &field)
{
    return field.textCursor().hasSelection();
}

bool isEmpty(const QLineEdit &field)
{
    return field.text().isEmpty();
}
template<typename TextEdit>
bool isEmpty(const TextEdit &field)
{
    return field.document()->isEmpty();
}

void deleteSelection(QLineEdit &field)
{
    field.del();
}
template<typename TextEdit>
void deleteSelection(TextEdit &field)
{
    QTextCursor cursor = field.textCursor();
    cursor.removeSelectedText();
    field.setTextCursor(cursor);
}

// A text field as one of the kinds of field.
struct TextField
{
    QLineEdit *line = nullptr;
    QTextEdit *text = nullptr;
    QPlainTextEdit *plain = nullptr;

    static TextField Of(QWidget *widget)
    {
        return {qobject_cast<QLineEdit *>(widget), qobject_cast<QTextEdit *>(widget),
                qobject_cast<QPlainTextEdit *>(widget)};
    }

    bool exists() const { return line || text || plain; }

    // Calls the function with the field as its own kind; only when it exists.
    template<typename Function>
    auto visit(Function function) const
    {
        if (line)
            return function(*line);
        if (text)
            return function(*text);
        return function(*plain);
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

void AddEditItems(QMenu &menu, QObject &owner, const EditTarget &target)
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
        QObject::connect(action, &QAction::triggered,
                         [command = item.command, target] { Run(command, target()); });
    };
    for (const Item &item : items)
        add(item);
    AddSeparator(menu, owner, QStringLiteral("UntitledMenu0"));
    add({"EditSelectAll", TT::MM_SelectAll(), QKeySequence(Qt::CTRL | Qt::Key_A), EditCommand::SelectAll});
}

bool CanRun(EditCommand command, QWidget *widget)
{
    const TextField field = TextField::Of(widget);
    if (!field.exists())
        return false;
    return field.visit([command](const auto &f) {
        switch (command) {
        case EditCommand::Cut:
        case EditCommand::Clear:
            return !f.isReadOnly() && hasSelection(f);
        case EditCommand::Copy:
            return hasSelection(f);
        case EditCommand::Paste:
            return !f.isReadOnly() && clipboardHasText();
        case EditCommand::SelectAll:
            return !isEmpty(f);
        }
        return false;
    });
}

void Run(EditCommand command, QWidget *field)
{
    if (!CanRun(command, field))
        return;
    TextField::Of(field).visit([command](auto &f) {
        switch (command) {
        case EditCommand::Cut:
            f.cut();
            break;
        case EditCommand::Copy:
            f.copy();
            break;
        case EditCommand::Paste:
            f.paste();
            break;
        case EditCommand::Clear:
            deleteSelection(f);
            break;
        case EditCommand::SelectAll:
            f.selectAll();
            break;
        }
    });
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

void EnableWhileOpen(QMenu &menu, const EditTarget &target)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, target] {
        QWidget *const field = target();
        for (QAction *action : menu.actions()) {
            const QVariant command = action->property(kCommandProperty);
            if (command.isValid())
                action->setEnabled(CanRun(EditCommand(command.toInt()), field));
        }
    });
    QObject::connect(&menu, &QMenu::aboutToHide, &menu, [&menu] {
        for (QAction *action : menu.actions())
            action->setEnabled(true);
    });
}

} // namespace MenuItems
