#include "TreeViewRowLayout.h"

#include <QTreeView>

// Qt offers no public call for this; the package depends on the exact Qt build for that reason.
#include <QtWidgets/private/qtreeview_p.h>

void ReleaseRowLayout(QTreeView& view) {
    static_cast<QTreeViewPrivate*>(QObjectPrivate::get(&view))->viewItems.squeeze();
}
