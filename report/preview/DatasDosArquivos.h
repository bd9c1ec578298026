#pragma once
// The file dialog's list with the files' modification dates written as the rest of the program
// writes dates (QLocale(), Brazilian): Qt's file system model writes them in the locale the
// process started in ("12 Dec 2026 18:29:10" under C.UTF-8).

#include <QIdentityProxyModel>

class DatasDosArquivos : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int papel) const override;
};
