// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "window/HostListDelegate.h"

#include "discovery/DiscoveryDatagram.h"
#include "rules/ListController.h"

#include <QTableView>

#include <optional>

class TCountAnnouncement;
class THostListModel;

// The flat two-column list of found devices: one selected row at most, which is also the
// current row; the "Version" column always fills the width the "Host" column leaves.
class THostList : public QTableView, private wg::TListActionTarget {
    Q_OBJECT

public:
    static constexpr int HeaderHeight = wg::ListHeaderHeight;

    THostList(THostListModel* listModel, const TImageList& images, QWidget* parent);

    int VTSMeasureItem() const { return THostListDelegate::RowHeight; }
    int SelectedCount() const { return Controller.SelectedCount(); }
    std::optional<wg::TDiscoveryEntry> FirstSelected() const;
    // "3 devices", "No devices", in the user's language.
    QString CountText() const;

    void reset() override;
    // Typed characters would jump to a row whose text starts with them; they do nothing here.
    void keyboardSearch(const QString&) override {}
    // Keys move the selection in keyPressEvent. Offering no cursor move also keeps the view from
    // making a row current, without selecting it, whenever it gets the focus.
    QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override { return {}; }

signals:
    // The selected device is to be opened: a left double-click anywhere in the rows area (on a row
    // or below the last one), or Enter.
    void OpenRequested();
    // The list was emptied or grew, and now counts `text`.
    void CountChanged(const QString& text);

protected:
    // The selected row shows the active highlight only while the list has the focus.
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Rows of one fixed height, kept by a header nobody sees; a fresh one holds no memory for
    // rows that are gone.
    void UseFreshRowHeader();
    // Rows added at the end repaint only where they show: one below the visible area only
    // extends the scroll range, so a flood past the view's end paints nothing.
    void RowCountChanged(int before, int now);
    void FitVersionColumn();
    // What the rules decided: a row selected, opened, copied, or nothing.
    void Carry(const wg::TListAction& action) { wg::CarryOut(action, *this); }
    void SelectRow(int row) override;
    void OpenRow(int row) override;
    void CopyAddress(int row) override;
    void PaintGrid();
    void PaintFocusFrame();
    // Tells a screen reader the selected row's cell has the focus, so that it reads the row.
    void AnnounceSelectedRow();
    int RowAt(const QPoint& position) const;

    THostListModel* ListModel;
    wg::TListController Controller;
    TCountAnnouncement* Announcement;
    // "Host" is never narrower: no IPv4 address is cut, whatever font the desktop gives.
    const int WidestAddress;
};
