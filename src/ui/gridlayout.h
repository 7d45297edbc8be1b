// The layout files of a list's grid, in the folder Grids beside the program:
//  - name + ".ini": the column layout (which columns show, order, widths, titles, alignment,
//    editor kind, sorting, grouping, summaries, band positions); the sections and keys are those
//    the workstations already keep, so an existing file reads back;
//  - name + ".cx": the view's own stored properties (options, find panel, filter row, navigator,
//    bands, style names) in our own format (JSON).
//
//   ui::restoreGridLayout(&repository, GD, QStringLiteral("FORMDaftarBarang")); // columns from the
//   dataset if (ui::showGridSettings(&repository, GD))
//     ui::saveGridLayout(GD, QStringLiteral("FORMDaftarBarang"));
#pragma once
#include <QString>

namespace ui {

class EditRepository;
class GridView;

// The column layout file of a list: program folder + "Grids/" + list name + ".ini".
QString gridLayoutFile(const QString &listName);
// The stored properties file of a list: program folder + "Grids/" + list name + ".cx".
QString gridPropertiesFile(const QString &listName);

// Writes the column layout file (the folder is created when missing).
void saveGridLayout(const GridView *view, const QString &listName);
// Rebuilds the view's columns from its dataset (one per field, in field order) and applies the
// file; a missing file or key gives the defaults (all fields, 60 pixels, titles from the display
// labels, headers centred). Editor kinds and the group-row style are found in the repository.
// Without a data source the operator is told "Datasource Not set", without a dataset
// "Dataset Not set", and nothing changes.
void restoreGridLayout(const EditRepository *repository, GridView *view, const QString &listName);

// Writes the view's stored properties (file names as above, or any path).
void storeGridProperties(const GridView *view, const QString &fileName);
// Reads them back; false when there is no such file (the view stays as it is). A damaged file is
// reported as a SettingsFileError.
bool loadGridProperties(GridView *view, const QString &fileName,
                        const EditRepository *repository = nullptr);

} // namespace ui
