#pragma once

#include <QDialog>

class QLabel;

// The About box: icon, long version text and the maker notice.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    // The open About box, or a new one.
    static AboutWindow *Instance();

    QLabel *IconCanvas() const { return m_iconCanvas; }
    QLabel *VersionInfo() const { return m_versionInfo; }
    QLabel *CopyrightInfo() const { return m_copyrightInfo; }

private:
    AboutWindow();
    template<typename W> friend W *SingleWindow();

    QLabel *m_iconCanvas;
    QLabel *m_versionInfo;
    QLabel *m_copyrightInfo;
};
