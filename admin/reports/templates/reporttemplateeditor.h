// The report template editors: the templates of one kind in a name list, one
// number field per row of the kind's column table (the report column of that
// property, 0 when it is not in the report), and New, Delete, OK and Cancel.
// OK checks the columns (no number twice, no gap, column one used, each 0 to
// 10) and writes the template named in the list's field, typed or chosen;
// Cancel writes nothing, and asks first when a field or the name shows other
// than what is on disk.
//
// The templates lie in the report engine's "Template" folder; the editor
// names its files there and never changes the process's working directory.
// CRptMbTemplate, CRptAmisTemplate and CVpimTemplate are this editor with
// their own caption, column table and field order.
#pragma once

#include "admin/reports/templates/reporttemplatekind.h"
#include "platform/mfc/dialog.h"

#include <QList>
#include <QString>

#include <span>
#include <vector>

class QComboBox;
class QLineEdit;

class CReportTemplateEditor : public CDialog {
    Q_OBJECT
public:
    enum {
        IDC_NAME_LIST = 1001,
        IDC_NEW = 1002,
        IDC_DELETE = 1003,
        IDC_FIRST_FIELD = 1100, // + row of the column table
    };

    ~CReportTemplateEditor() override;

    // Nonzero on success.
    bool LoadTemplate();
    bool SaveFile();
    QString TemplateFolder() const { return m_folder; }

protected:
    // The order the AMIS and VPIM templates show their fields in, by row of
    // the column table.
    static constexpr int kNetworkingFieldOrder[] = {0, 1, 2, 3, 5, 7, 9, 4, 6, 8};

    // `order`: the rows in the order their fields are shown, for kinds
    // without groups; empty for table order.
    CReportTemplateEditor(int dialogId, const QString &caption, int typeId, std::span<const int> order,
                          QWidget *parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id) override;
    void DoDataExchange(CDataExchange *dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void buildFields(std::span<const int> order);
    void OnSelchangeName(int index);
    void OnNew();
    void OnDelete();
    bool ValidateColumns();
    void showColumns();
    // Shows `columns` as what the template's file holds.
    void showStored(const std::vector<int> &columns);
    // Whether a field shows other than the template as last read or written.
    bool fieldsChanged() const;
    // Whether a number or the name typed would be lost by leaving now.
    bool holdsChanges() const;
    void selectName(const QString &name);
    // Adds a name the list does not hold (in any letter case) in its sorted place.
    void insertName(const QString &name);
    void refuseName(const QString &name);
    QString pathOf(const QString &name) const;

    QString m_extension;
    std::span<const ReportTemplateColumn> m_rows;
    std::vector<int> m_columns;
    // The numbers as the template's file holds them (0 for a template not
    // yet written): what the fields are compared with before leaving them.
    std::vector<int> m_storedColumns;
    QList<QLineEdit *> m_fields;
    QComboBox *m_names;
    QString m_folder;
    QString m_strTemplateName;
    bool m_bModified = false;
};
