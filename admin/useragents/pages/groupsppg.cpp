// The chains, groups and fax page; see groupsppg.h.
#include "admin/useragents/pages/groupsppg.h"

#include "admin/config/records/languagetable.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "admin/useragents/mailboxpps.h"
#include "admin/useragents/pages/aliasresolver.h"
#include "admin/useragents/pages/pagestrings.h"
#include "admin/useragents/pages/sametimezonedlg.h"
#include "admin/useragents/pages/timezonetable.h"
#include "platform/mfc/comboitems.h"
#include "platform/mfc/dataexchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>

namespace {

const char kUnreadableTable[] = "Language table cannot be read";
const char kUnreadablePrompts[] = "PROMPTS variable cannot be read";

// Marks the items of the language list that name a language of the
// table; the list's notices (no table, an unknown id) and a stored name
// shown as it is carry no mark.
constexpr int kLanguageRole = Qt::UserRole + 1;

// A server variable's value, empty when the server holds none (it refuses
// to read it); nothing, after telling why, when no answer came.
std::optional<QString> variable(CServerCommandChannel &channel, const char *name)
{
    // Sends "set NAME" over the channel. TellReadFailure reports and returns true only when no
    // answer came, so nullopt always means the user has already been told.
    const CServerReply reply = channel.Execute(QStringLiteral("set %1\r\n").arg(QLatin1String(name)));
    if (UnansweredReply::TellReadFailure(QStringLiteral("%1 could not be read").arg(QLatin1String(name)),
                                         reply))
        return std::nullopt;
    // An answer with no value, where the server refuses the variable, becomes an empty string
    // rather than nullopt, so callers can tell "holds nothing" from "never answered".
    if (std::optional<QString> value = reply.Answer())
        return value;
    return QString();
}

} // namespace

// Each entry binds a member to its server property and control. The fourth value matches the label
// made for that control below; for example, 1354 labels both the done application and the done
// parameter.
CGroupsPpg::CGroupsPpg(CMailboxPps &sheet, const CMailboxPageServices &services)
    : CMailboxPageBase(
          IDD, IDS_GROUPS_PAGE,
          {
              {&m_doneApp, QStringLiteral("_EMR_DONE_A"), IDC_DONE_APP, 1354, false, -1, 0, 32905},
              {&m_doneParam, QStringLiteral("_EMR_DONE_V"), IDC_DONE_PARAM, 1354, false, -1, 0, -1},
              {&m_busyApp, QStringLiteral("_EMR_BUSY_A"), IDC_BUSY_APP, 1356, false, -1, 0, 32906},
              {&m_busyParam, QStringLiteral("_EMR_BUSY_V"), IDC_BUSY_PARAM, 1356, false, -1, 0, -1},
              {&m_rnaApp, QStringLiteral("_EMR_RNA_A"), IDC_RNA_APP, 1355, false, -1, 0, 32907},
              {&m_rnaParam, QStringLiteral("_EMR_RNA_V"), IDC_RNA_PARAM, 1355, false, -1, 0, -1},
              {&m_faxApp, QStringLiteral("_EMR_FAX_A"), IDC_FAX_APP, 1357, false, -1, 0, 32908},
              {&m_faxParam, QStringLiteral("_EMR_FAX_V"), IDC_FAX_PARAM, 1357, false, -1, 0, -1},
              {&m_modemApp, QStringLiteral("_EMR_MODEM_A"), IDC_MODEM_APP, 1358, false, -1, 0, 32909},
              {&m_modemParam, QStringLiteral("_EMR_MODEM_V"), IDC_MODEM_PARAM, 1358, false, -1, 0, -1},
              {&m_chainDelay, QStringLiteral("chain_delay"), IDC_CHAIN_DELAY, 1338, false, -1, 0, 32910},
              {&m_groups, QStringLiteral("Group_List"), IDC_GROUPS, 1504, false, -1, 0, 32911},
              {&m_host, QStringLiteral("Host_id"), IDC_HOST, 1507, true, -1, 0, 32912},
              {&m_guests, QStringLiteral("Guest_Box_List"), IDC_GUESTS, 1509, true, -1, 0, 32913},
              {&m_faxToMachine, QStringLiteral("Allow_Fax_To_FaxMachine"), IDC_FAX_TO_MACHINE, IDC_FAX_TO_MACHINE,
               true, -1, 0, 32972},
              {&m_timeZone, QStringLiteral("Time_Zone"), IDC_TIME_ZONE, IDC_TIME_ZONE, true, -1, 0, 61635},
              {&m_multilingual, QStringLiteral("Multilingual"), IDC_MULTILINGUAL, IDC_MULTILINGUAL, false, -1, 0,
               32979},
              {&m_languageSource, QStringLiteral("LanguageSetfrom"), IDC_LANGUAGE_ADMIN, 1806, false, -1, 0, 32977},
              {&m_language, QStringLiteral("LanguageName"), IDC_LANGUAGE, IDC_LANGUAGE, true, -1, 0, 32978},
          },
          sheet, services)
{
    // Order must match the rows table below, because the loop pairs m_chains[i] with rows[i]. Only
    // done, fax and modem offer the default item.
    m_chains = {{IDC_DONE_APP, &m_doneApp, &m_doneParam, true},
                {IDC_BUSY_APP, &m_busyApp, &m_busyParam, false},
                {IDC_RNA_APP, &m_rnaApp, &m_rnaParam, false},
                {IDC_FAX_APP, &m_faxApp, &m_faxParam, true},
                {IDC_MODEM_APP, &m_modemApp, &m_modemParam, true}};

    AddHeading(QStringLiteral("Chains"));
    QGridLayout *chains = AddGrid();
    const struct {
        int labelId;
        const char *text;
        int paramId;
    } rows[] = {{1354, "Chain done:", IDC_DONE_PARAM},
                {1356, "Chain busy:", IDC_BUSY_PARAM},
                {1355, "Chain RNA:", IDC_RNA_PARAM},
                {1357, "Chain fax:", IDC_FAX_PARAM},
                {1358, "Chain modem:", IDC_MODEM_PARAM}};
    // Five rows, the size of both rows and m_chains. The lambdas capture the index, not a Chain
    // reference, so each signal reads m_chains when it fires.
    for (int i = 0; i < 5; ++i) {
        chains->addWidget(MakeLabel(rows[i].labelId, QString::fromLatin1(rows[i].text)), i, 0, Qt::AlignLeft);
        QComboBox *combo = MakeCombo(m_chains[i].comboId, true);
        chains->addWidget(combo, i, 1);
        chains->addWidget(MakeEdit(rows[i].paramId), i, 2);
        const int chain = i;
        connect(combo, &QComboBox::activated, this, [this, chain] { applicationChosen(m_chains[chain]); });
        // The chain boxes take typed text, so typing marks the page changed as an edit box would;
        // choosing an item goes through applicationChosen instead.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, chain] { OnEditChange(m_chains[chain].comboId); });
    }
    // The delay takes the row under the fifth chain and only the narrow column, aligned left.
    chains->addWidget(MakeLabel(1338, QStringLiteral("Chain delay:")), 5, 0, Qt::AlignLeft);
    chains->addWidget(MakeEdit(IDC_CHAIN_DELAY, 80), 5, 1, Qt::AlignLeft);
    chains->setColumnStretch(1, 1);
    chains->setColumnStretch(2, 1);

    AddHeading(QStringLiteral("Groups"));
    QGridLayout *groups = AddGrid();
    groups->addWidget(MakeLabel(1504, QStringLiteral("Group names:")), 0, 0, Qt::AlignLeft);
    groups->addWidget(MakeEdit(IDC_GROUPS), 0, 1);
    groups->addWidget(MakeLabel(1507, QStringLiteral("Host mailbox:")), 1, 0, Qt::AlignLeft);
    groups->addWidget(MakeEdit(IDC_HOST), 1, 1);
    groups->addWidget(MakeLabel(1509, QStringLiteral("Guest mailboxes:")), 2, 0, Qt::AlignLeft);
    groups->addWidget(MakeEdit(IDC_GUESTS), 2, 1);
    // The check spans both columns of its row.
    groups->addWidget(
        MakeCheck(IDC_FAX_TO_MACHINE, QStringLiteral("Allow Fax Delivery from Deskop to a Fax Machine")), 3, 0, 1,
        2, Qt::AlignLeft);
    groups->setColumnStretch(1, 1);

    AddHeading(QStringLiteral("Time zone and language"));
    QGridLayout *language = AddGrid();
    language->addWidget(new QLabel(QStringLiteral("Time zone:"), this), 0, 0, Qt::AlignLeft);
    QComboBox *zones = MakeCombo(IDC_TIME_ZONE, false);
    language->addWidget(zones, 0, 1, 1, 2);
    language->addWidget(MakeCheck(IDC_MULTILINGUAL, QStringLiteral("Multilingual")), 1, 0, Qt::AlignLeft);
    language->addWidget(MakeLabel(1806, QStringLiteral("Set mailbox language from:")), 2, 0, Qt::AlignLeft);
    auto *source = new QHBoxLayout;
    source->addWidget(MakeRadio(IDC_LANGUAGE_ADMIN, QStringLiteral("Admin")));
    source->addWidget(MakeRadio(IDC_LANGUAGE_PHONE, QStringLiteral("Phone")));
    source->addStretch(1);
    language->addLayout(source, 2, 1);
    language->addWidget(MakeLabel(IDL_LANGUAGE, QStringLiteral("Language:")), 3, 0, Qt::AlignLeft);
    QComboBox *languages = MakeCombo(IDC_LANGUAGE, false);
    language->addWidget(languages, 3, 1, Qt::AlignLeft);
    language->setColumnStretch(2, 1);
    Body()->addStretch(1);

    // A row of the zone box is the table row itself, because OnInitDialog adds CTimeZoneTable rows
    // in order from 0. For example, choosing the fourth item stores 3.
    connect(zones, &QComboBox::activated, this, [this](int row) {
        m_timeZone.SetValue(row);
        OnEditChange(IDC_TIME_ZONE);
    });
    connect(languages, &QComboBox::activated, this, &CGroupsPpg::languageChosen);
}

bool CGroupsPpg::OnInitDialog()
{
    // The prompt languages and language table are read before fillLanguages, which lists from
    // them. The base runs first.
    CMailboxPageBase::OnInitDialog();
    readPromptLanguages();
    const QStringList applications =
        CAliasResolver::Applications(Services().userApps, Services().applicationChannel);
    for (const Chain &chain : std::as_const(m_chains)) {
        auto *combo = GetDlgItem<QComboBox>(chain.comboId);
        // Filling under a blocker keeps the box's signals quiet. Index -1 then leaves it blank
        // until DoDataExchange shows the stored value.
        const QSignalBlocker blocker(combo);
        ComboItems::Add(combo, applications);
        // The default item goes after the applications and only in chains that offer it.
        if (chain.offersDefault)
            combo->addItem(QString::fromLatin1(DefaultApplication));
        combo->setCurrentIndex(-1);
    }
    auto *zones = GetDlgItem<QComboBox>(IDC_TIME_ZONE);
    for (int row = 0; row < CTimeZoneTable::RowCount; ++row)
        zones->addItem(CTimeZoneTable::Name(row));
    zones->setCurrentIndex(-1);
    // A table that cannot be read, or one that is empty, gives the box a single notice instead of
    // languages.
    fillLanguages();
    Sheet().AddChangedFlags(InitialisedBit());
    SetControlTips(*this, {{1226, 61594}, {1232, 32968}, {1234, 32969}, {1230, 32970}, {1163, 32905},
                           {1335, 32905}, {1168, 32907}, {1336, 32907}, {1174, 32906}, {1337, 32906},
                           {1175, 32908}, {1339, 32908}, {1176, 32909}, {1340, 32909}, {1060, 32910},
                           {1009, 32972}, {1505, 32911}, {1506, 32912}, {1508, 32913}, {1800, 61635},
                           {1466, 32979}, {1523, 32977}, {1805, 32978}});
    return true;
}

void CGroupsPpg::readPromptLanguages()
{
    // One splitter serves every prompt file the lambda below reads.
    const CTclList splitter;
    // A list that cannot be read is said, and offers no language; the
    // box's own stays as it is.
    const std::optional<QString> prompts = variable(*Sheet().Channel(), "sys_prompt_files");
    // Cleared before reading, so a failed read leaves no languages from a box read earlier.
    m_promptLanguages.clear();
    m_promptFilesUnreadable = !prompts;
    if (prompts) {
        // Each prompt file is {FILE LANGUAGE ...}: one without its language,
        // or no list, offers none, and is said.
        const CTclRead<CTclRows<QString>> languages =
            ReadTclRows<QString>(*prompts, [&splitter](const QString &file, qsizetype) -> CTclRead<QString> {
                // A prompt file's language is its second field. A file that cannot be split into
                // at least the two fields becomes one unreadable row, and the other rows are still
                // used.
                const CTclRead<QStringList> fields = splitter.SplitRecord(file, 2);
                if (!fields)
                    return fields.Unreadable();
                return fields->at(1);
            });
        // Only a list that cannot be read as a whole sets the flag. Single bad files are told one
        // by one below and leave it false.
        m_promptFilesUnreadable = !languages;
        if (!languages) {
            TellUnreadableList(QStringLiteral("sys_prompt_files"), *prompts, ListHolder::Server);
        } else {
            for (const CUnreadable &file : languages->unreadable)
                TellUnusableList(QStringLiteral("sys_prompt_files %1").arg(file.Part()), file.Text(),
                                 file.Fault(), ListHolder::Server);
            // Duplicates are dropped and the first-seen order is kept. For example, files with en,
            // fr, en give en, fr.
            QSet<QString> listed;
            for (const QString &language : languages->rows) {
                if (!listed.contains(language)) {
                    listed.insert(language);
                    m_promptLanguages.append(language);
                }
            }
        }
    }
    // Two or more distinct languages make the page multilingual. With one language or none,
    // followLanguageSource disables the language controls.
    m_multiLanguage = m_promptLanguages.size() > 1;
    const std::optional<QString> table = variable(*Sheet().Channel(), "sys_language_table");
    // A table that was never answered is NotRead and is not told again, since variable() already
    // reported it. A table that answered but cannot be parsed is told here.
    m_languageTable = table ? CLanguageTable(*table) : CLanguageTable::NotRead();
    if (table && !m_languageTable.IsReadable())
        TellUnreadableList(QStringLiteral("sys_language_table"), *table, ListHolder::Server);
}

void CGroupsPpg::fillLanguages()
{
    auto *languages = GetDlgItem<QComboBox>(IDC_LANGUAGE);
    // The notice says which of the two cases holds: a readable empty table or one that cannot be
    // read.
    if (!m_languageTable.IsReadable() || m_languageTable.IsEmpty()) {
        languages->addItem(m_languageTable.IsReadable() ? QStringLiteral("No language table")
                                           : QString::fromLatin1(kUnreadableTable));
        return;
    }
    for (const QString &id : std::as_const(m_promptLanguages)) {
        const QString name = m_languageTable.NameOf(id);
        // An id the table cannot name is listed as a notice without kLanguageRole, so choosing it
        // changes nothing.
        if (name.isEmpty()) {
            languages->addItem(QStringLiteral("Unknown language ID %1").arg(id));
            continue;
        }
        ComboItems::Add(languages, name);
        // count() - 1 is the item ComboItems::Add just appended. Only these items carry the mark
        // that isLanguageItem reads.
        languages->setItemData(languages->count() - 1, true, kLanguageRole);
    }
}

bool CGroupsPpg::isLanguageItem(int index) const
{
    // Index -1, meaning nothing is selected, and notice items without the role both read false.
    return index >= 0 && GetDlgItem<QComboBox>(IDC_LANGUAGE)->itemData(index, kLanguageRole).toBool();
}

void CGroupsPpg::languageChosen(int index)
{
    // A notice of the list names no language: the box keeps the one it has.
    if (!isLanguageItem(index)) {
        // A load exchange puts the stored language back in the box. The blocker keeps that from
        // firing the box's signals again.
        const QSignalBlocker blocker(GetDlgItem(IDC_LANGUAGE));
        CDataExchange dx(this, false);
        showLanguage(&dx);
        return;
    }
    // A real pick ends the placeholder state, so the save exchange will write the box's text from
    // now on.
    m_languagePlaceholder = false;
    m_language.PutText(GetDlgItem<QComboBox>(IDC_LANGUAGE)->itemText(index));
    OnEditChange(IDC_LANGUAGE);
}

void CGroupsPpg::showLanguage(CDataExchange *dx)
{
    // An empty language shows the server's first prompt language, which
    // the box then uses; it stays empty unless the administrator picks one.
    m_languagePlaceholder = m_language.GetText().isEmpty();
    QString shown = m_languagePlaceholder ? languageShownForEmpty() : m_language.GetText();
    ExchangeComboText(dx, IDC_LANGUAGE, shown);
}

QString CGroupsPpg::languageShownForEmpty() const
{
    // The prompts are checked before the table. With no prompt languages, the notice tells an
    // unreadable list from a missing one.
    if (m_promptLanguages.isEmpty())
        return m_promptFilesUnreadable ? QString::fromLatin1(kUnreadablePrompts)
                                       : QStringLiteral("No PROMPTS variable");
    if (!m_languageTable.IsReadable())
        return QString::fromLatin1(kUnreadableTable);
    if (m_languageTable.IsEmpty())
        return QStringLiteral("No language table");
    // An id the table cannot name shows a notice instead of an empty box.
    const QString name = m_languageTable.NameOf(m_promptLanguages.first());
    return name.isEmpty() ? QStringLiteral("Unknow language") : name;
}

bool CGroupsPpg::isDefaultShown(int comboId, const QString &text) const
{
    // The first chain with this combo decides. A chain that offers no default never treats the
    // default text as special, and unknown ids give false.
    for (const Chain &chain : m_chains) {
        if (chain.comboId == comboId)
            return chain.offersDefault && text == QLatin1String(DefaultApplication);
    }
    return false;
}

void CGroupsPpg::DoDataExchange(CDataExchange *dx)
{
    CMailboxPageBase::DoDataExchange(dx);
    for (const Chain &chain : std::as_const(m_chains)) {
        QString application = chain.application->GetText();
        // On load, an empty application in a chain that offers the default shows the default item
        // instead of a blank box.
        if (!dx->m_bSaveAndValidate && application.isEmpty() && chain.offersDefault)
            application = QString::fromLatin1(DefaultApplication);
        ExchangeComboText(dx, chain.comboId, application);
        // "<Default>" stands for the class of service's chain: no value.
        if (dx->m_bSaveAndValidate && application != chain.application->GetText())
            chain.application->PutText(isDefaultShown(chain.comboId, application) ? QString() : application);
    }
    // Parameters, host and guests exchange straight with the stored values, in both directions.
    for (const auto &[id, value] : {std::pair{int(IDC_DONE_PARAM), &m_doneParam}, {int(IDC_BUSY_PARAM), &m_busyParam},
                                    {int(IDC_RNA_PARAM), &m_rnaParam}, {int(IDC_FAX_PARAM), &m_faxParam},
                                    {int(IDC_MODEM_PARAM), &m_modemParam}, {int(IDC_HOST), &m_host},
                                    {int(IDC_GUESTS), &m_guests}})
        DDX_Text(dx, id, value->GetValueRef());
    // Delay and groups go through locals and are written back only in the save direction below.
    int delay = m_chainDelay.GetValue();
    DDX_Text(dx, IDC_CHAIN_DELAY, delay);
    QString groups = m_groups.GetText();
    DDX_Text(dx, IDC_GROUPS, groups);
    ExchangeCheck(dx, IDC_FAX_TO_MACHINE, m_faxToMachine);
    ExchangeCheck(dx, IDC_MULTILINGUAL, m_multilingual);
    int source = m_languageSource.GetValue();
    auto *zones = GetDlgItem<QComboBox>(IDC_TIME_ZONE);
    auto *languages = GetDlgItem<QComboBox>(IDC_LANGUAGE);
    // The save direction returns here, so the showing steps after the branch run only on load.
    if (dx->m_bSaveAndValidate) {
        SaveRadio({IDC_LANGUAGE_ADMIN, IDC_LANGUAGE_PHONE}, source);
        m_chainDelay.SetValue(delay);
        // Group names go blank-separated, however they were typed.
        groups.replace(QLatin1Char(','), QLatin1Char(' '));
        // Written only when the text differs. For example, typing "a,b" stores "a b", while "a b"
        // typed again stores nothing.
        if (groups != m_groups.GetText())
            m_groups.PutText(groups);
        m_languageSource.SetValue(source);
        // Nothing selected (-1) leaves the stored zone as it was.
        if (zones->currentIndex() >= 0)
            m_timeZone.SetValue(zones->currentIndex());
        // The placeholder name and the notice items are never saved. Only an item from the table
        // under a real pick reaches m_language.
        if (!m_languagePlaceholder && isLanguageItem(languages->currentIndex()))
            m_language.PutText(ComboItems::CurrentText(languages));
        return;
    }
    LoadRadio({IDC_LANGUAGE_ADMIN, IDC_LANGUAGE_PHONE}, source);
    const int row = m_timeZone.GetValue();
    // An unset zone, or a row past the table, shows no selection rather than a wrong zone.
    zones->setCurrentIndex(!isZoneUnset() && row < CTimeZoneTable::RowCount ? row : -1);
    showLanguage(dx);
}

void CGroupsPpg::OnUserAgentLoaded(WPARAM wParam, LPARAM lParam)
{
    CMailboxPageBase::OnUserAgentLoaded(wParam, lParam);
    const long box = Sheet().Record().GetUANumber();
    // Without a box there is no zone to offer and nothing to refresh.
    if (box == -1)
        return;
    // The zone is offered once the page has come up: the page's first load
    // runs as its tab is turned to, and a question asked there would stand
    // over the page being left. Never while the sheet's Reset runs.
    if (!Sheet().IsResetting())
        PostMessage(GetSafeHwnd(), WM_OFFER_TIME_ZONE, WPARAM(box), 0);
    followLanguageSource();
    // Refreshes the groups label after the load.
    RefreshControlById(1504);
}

void CGroupsPpg::chooseTimeZone()
{
    const long box = Sheet().Record().GetUANumber();
    // Offered once a box, and never while the sheet's Reset runs.
    if (!isZoneUnset() || Sheet().IsResetting() || m_zoneOffered.contains(box))
        return;
    // The server zone is turned into a bias and then into the table rows that share it. A server
    // zone that cannot be parsed, or that matches no row, offers nothing.
    const std::optional<int> bias = CTimeZoneTable::ParseBias(QString::fromLatin1(Services().serverTimeZone));
    if (!bias)
        return;
    const std::optional<std::pair<int, int>> rows = CTimeZoneTable::RowsOfBias(*bias);
    if (!rows)
        return;
    // Marked before asking, so a cancelled question is not asked again for this box.
    m_zoneOffered.insert(box);
    // One matching row is taken as it is. Two rows are put to the administrator, and a cancel
    // leaves the zone unset.
    if (rows->first == rows->second) {
        m_timeZone.SetValue(rows->first);
    } else {
        CSameTimeZoneDlg question(rows->first, rows->second, this);
        if (question.DoModal() != IDOK)
            return;
        m_timeZone.SetValue(question.ChosenRow());
        OnEditChange(IDC_TIME_ZONE);
    }
    auto *zones = GetDlgItem<QComboBox>(IDC_TIME_ZONE);
    // Shows the chosen row without firing the box's activated handler.
    const QSignalBlocker blocker(zones);
    zones->setCurrentIndex(m_timeZone.GetValue());
}

bool CGroupsPpg::isZoneUnset() const
{
    // A box without the property has no zone, as one holding -1.
    return m_timeZone.GetText().trimmed().isEmpty() || m_timeZone.GetValue() < 0;
}

void CGroupsPpg::followLanguageSource()
{
    // Source 1 is Phone, as WindowProc sets it from the radio buttons. The language is fixed only
    // when it comes from Admin on a multilingual system.
    const bool fromPhone = m_languageSource.GetValue() == 1;
    m_language.SetDisabled(fromPhone || !m_multiLanguage);
    m_languageSource.SetDisabled(!m_multiLanguage);
    m_multilingual.SetDisabled(!m_multiLanguage);
    for (const int label : {int(IDC_LANGUAGE), 1806, int(IDC_MULTILINGUAL)})
        RefreshControlById(label);
    // The Phone radio and the language label have no entry of their own, so they are enabled
    // directly.
    if (QWidget *phone = GetDlgItem(IDC_LANGUAGE_PHONE))
        phone->setEnabled(m_multiLanguage);
    if (QWidget *label = GetDlgItem(IDL_LANGUAGE))
        label->setEnabled(m_multiLanguage && !fromPhone);
}

void CGroupsPpg::applicationChosen(const Chain &chain)
{
    auto *combo = GetDlgItem<QComboBox>(chain.comboId);
    const QString text = ComboItems::CurrentText(combo);
    // A chain without the default item commits through UpdateData. The page is marked changed only
    // when validation passes.
    if (!chain.offersDefault) {
        if (UpdateData(true))
            OnEditChange(chain.comboId);
        return;
    }
    const QString stored = chain.application->GetText();
    // Choosing the value already held, or the default for an empty value, changes nothing.
    if (text == stored || (stored.isEmpty() && isDefaultShown(chain.comboId, text)))
        return;
    if (!UpdateData(true))
        return;
    OnEditChange(chain.comboId);
    // A named application keeps its parameter. Only a cleared or default choice falls through to
    // inheriting.
    if (!text.isEmpty() && !isDefaultShown(chain.comboId, text))
        return;
    // No application of its own: the event takes the class of service's
    // chain, application and parameter alike.
    chain.parameter->PutText(QString());
    // The application's entry is the one whose control is the combo. The parameter entries have
    // their own ids, so they do not match.
    for (int i = 0; i < GetEntryCount(); ++i) {
        if (GetEntry(i).controlId == chain.comboId) {
            ToggleInherited(i);
            break;
        }
    }
}

void CGroupsPpg::ResetToParent()
{
    ResetToCOS();
}

LRESULT CGroupsPpg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_OFFER_TIME_ZONE) {
        // A box loaded since has an offer of its own on its way.
        if (Sheet().Record().GetUANumber() == long(wParam))
            chooseTimeZone();
        return 0;
    }
    if (message == WM_COMMAND) {
        const int id = int(LOWORD(wParam));
        // Admin stores 0 and Phone stores 1. The change is recorded under IDC_LANGUAGE_ADMIN, the
        // control the source's entry is bound to.
        if (HIWORD(wParam) == BN_CLICKED && (id == IDC_LANGUAGE_ADMIN || id == IDC_LANGUAGE_PHONE)) {
            m_languageSource.SetValue(id == IDC_LANGUAGE_PHONE ? 1 : 0);
            followLanguageSource();
            SetPageModified(true);
            MarkFieldChanged(IDC_LANGUAGE_ADMIN);
            return 0;
        }
        if (HIWORD(wParam) == EN_KILLFOCUS && id == IDC_GROUPS) {
            auto *groups = GetDlgItem<QLineEdit>(IDC_GROUPS);
            // On leaving the groups edit, commas typed by the user are replaced with blanks,
            // matching what the save exchange stores. The message still goes to the base class
            // after.
            if (groups->isModified() && groups->text().contains(QLatin1Char(','))) {
                groups->setText(groups->text().replace(QLatin1Char(','), QLatin1Char(' ')));
                OnEditChange(IDC_GROUPS);
            }
        }
    }
    return CMailboxPageBase::WindowProc(message, wParam, lParam);
}
