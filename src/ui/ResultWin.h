#pragma once

#include "ResultWinControls.h"

#include <QWidget>

namespace fw {
class StyledTextField;
} // namespace fw

// The result drawer below the search window; it holds the report field.
class ResultWin : public QWidget, public ResultWinControls
{
    Q_OBJECT
public:
    static ResultWin *Instance();

    // ResultWinControls
    bool IsVisible() const override { return isVisible(); }
    void ShowAsDrawer() override;
    void Hide() override { hide(); }
    int Height() const override { return height(); }
    void SetHeight(int height) override;
    fw::StyledTextField &ResultField() override { return *m_resultField; }


private:
    ResultWin();
    template<typename W> friend W *SingleWindow();

    fw::StyledTextField *m_resultField;

    fw::Seam<ResultWinControls>::Override m_installed{*this};
};
