#include "HostListModel.h"

#include <QSize>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

THostListModel::THostListModel(QObject* parent, std::size_t capacity)
    : QAbstractTableModel(parent)
    , Capacity(capacity) {}

void THostListModel::Clear() {
    beginResetModel();
    Rows.clear();
    Rows.shrink_to_fit();
    Texts.clear();
    Texts.shrink_to_fit();
    endResetModel();
#ifdef __GLIBC__
    // glibc keeps freed blocks below its mapping threshold inside the process; hand them back.
    malloc_trim(0);
#endif
}

void THostListModel::Append(std::span<const wg::TDiscoveryEntry> entries) {
    const auto kept = entries.first(std::min(entries.size(), Capacity - Rows.size()));
    if (kept.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(kept.size()) - 1);
    for (const wg::TDiscoveryEntry& entry : kept) {
        Rows.push_back({Texts.size(), static_cast<std::uint32_t>(entry.Host.size()),
                        static_cast<std::uint32_t>(entry.Version.size())});
        Texts += entry.Host;
        Texts += entry.Version;
    }
    endInsertRows();
}

std::string_view THostListModel::Text(int row, int column) const {
    const TRow& at = Rows[static_cast<std::size_t>(row)];
    const std::string_view texts(Texts);
    return column == HostColumn ? texts.substr(at.TextAt, at.HostSize)
                                : texts.substr(at.TextAt + at.HostSize, at.VersionSize);
}

wg::TDiscoveryEntry THostListModel::Entry(int row) const {
    return {std::string(Text(row, HostColumn)), std::string(Text(row, VersionColumn))};
}

QString THostListModel::VTSGetText(int row, int column) const {
    const std::string_view text = Text(row, column);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int THostListModel::VTSGetImageIndex(int column) const {
    return column == HostColumn ? 0 : -1;
}

int THostListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int THostListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant THostListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return VTSGetText(index.row(), index.column());
    case Qt::AccessibleTextRole:
        // Moving to a row focuses its "Host" cell; a screen reader then tells the version too.
        return index.column() == HostColumn
                   ? tr("%1, %2").arg(VTSGetText(index.row(), HostColumn),
                                      VTSGetText(index.row(), VersionColumn))
                   : VTSGetText(index.row(), index.column());
    case ImageIndexRole:
        return VTSGetImageIndex(index.column());
    case Qt::SizeHintRole:
        return QSize(0, VTSMeasureItem());
    default:
        return {};
    }
}

QVariant THostListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == HostColumn ? tr("Host") : tr("Version");
}

Qt::ItemFlags THostListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
