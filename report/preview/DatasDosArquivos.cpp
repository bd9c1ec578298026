/*
 * Rewrites only the displayed modification-date column of a file system model in the current
 * QLocale.
 */
#include "report/preview/DatasDosArquivos.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The model's column of the modification date.
constexpr int kColunaModificacao = 3;
} // namespace

QVariant DatasDosArquivos::data(const QModelIndex& indice, int papel) const
{
    const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (papel != Qt::DisplayRole || indice.column() != kColunaModificacao || !arquivos)
        return QIdentityProxyModel::data(indice, papel);
    // Other roles, other columns and source models that are not a QFileSystemModel pass through
    // unchanged.
    return QLocale().toString(arquivos->lastModified(mapToSource(indice)), QLocale::ShortFormat);
}
