// The baseline of the start-up and memory benchmarks: a program that links Qt
// Widgets and nothing else, with the search window's frame and field (one
// frameless 300 x 46 window holding a line edit) and no work of its own.

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(300, 46);
    QLineEdit field(&window);
    field.setGeometry(5, 20, 269, 22);
    field.setFocus();
    window.show();
    return app.exec();
}
