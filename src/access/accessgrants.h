// What the account-access windows share: the accounts an account type offers, and grant rows
// added for chosen accounts or removed from a shown list.
#pragma once
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace db {
class Dataset;
}
namespace ui {
class DataGrid;
}

namespace grants {

// The statement of the accounts (KODE, AKUN, V) of an account type; a type the shop does not know
// offers none. KAS: the cash and bank accounts (sub-classes 110 to 129).
QString accountsOfType(const QString &accountType);

// The account codes of the rows selected in a grid of accounts, else of its focused row.
QStringList chosenCodes(const ui::DataGrid &grid, const QString &codeField);
// Every account code the grid's dataset holds, in its order.
QStringList allCodes(const db::Dataset &accounts, const QString &codeField);

// Adds a grant for each code not yet among the grants (looked up in codeField), with `values`,
// each posted as it is made. Returns how many were added.
int grant(db::Dataset &grants, const QString &codeField, const QStringList &codes,
          const QVariantMap &values);

// The grants (left) and the accounts that can be granted (right) with the "<", "<<", ">", ">>"
// buttons between them (named bt1, bt3, bt2, bt4; each click guarded); the layout of the three.
QHBoxLayout *grantsBetween(QWidget *owner, QWidget *granted, int grantedStretch, QWidget *offered,
                           int offeredStretch,
                           const std::array<std::function<void()>, 4> &clicks, // <, <<, >, >>
                           const std::array<QPushButton **, 4> &buttons);

// Removes the current grant, if there is one; every shown grant.
void removeCurrent(db::Dataset &grants);
void removeAll(db::Dataset &grants);

} // namespace grants
