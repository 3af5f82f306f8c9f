// The parameter help pane; see configsystemparamrightview.h.
#include "admin/config/params/configsystemparamrightview.h"

#include "admin/config/params/configsystemparamdoc.h"
#include "platform/msgbox/msgbox.h"
#include "platform/strings/displaytext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CConfigSystemParamRightView::CConfigSystemParamRightView(CConfigSystemParamDoc &document, QWidget *parent)
    : QWidget(parent), m_document(document), m_text(new QPlainTextEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *label = new QLabel(tr("Parameter's Descriptions"), this);
    // The object names come from the dialog IDs, giving "label1372" here and "text1373" below.
    label->setObjectName(QStringLiteral("label%1").arg(int(IDC_LABEL)));
    layout->addWidget(label);
    m_text->setObjectName(QStringLiteral("text%1").arg(int(IDC_TEXT)));
    m_text->setReadOnly(true);
    // Without focus, a click in the description leaves the keyboard focus in the parameter list.
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_text, 1);
}

void CConfigSystemParamRightView::OnInitialUpdate()
{
    // Connected before Load, so a Finished signal emitted while Load runs still reaches the pane.
    connect(&m_script, &CParamHelpScript::Finished, this, &CConfigSystemParamRightView::onScriptFinished);
    m_readingHelp = true;
    m_script.Load(HelpFilePath());
    OnUpdate();
}

void CConfigSystemParamRightView::onScriptFinished(bool ok, const QString &message)
{
    // The flag is cleared and the texts shown before the message box, so the pane is current while
    // the box waits.
    m_readingHelp = false;
    OnUpdate();
    if (!ok)
        AfxMessageBox(message, MB_OK);
}

QString CConfigSystemParamRightView::HelpFilePath()
{
    const QString local = QString::fromLatin1(kHelpFile);
    if (QFileInfo::exists(local))
        return local;
    // The local name is looked for relative to the current folder; otherwise a program in
    // /opt/app/bin gives /opt/app/share/verbanta/admincv.tcl, returned whether that file exists or
    // not.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/verbanta/") + local);
}

void CConfigSystemParamRightView::OnUpdate()
{
    m_text->setPlainText(DisplayText::Bounded(m_script.Text(m_document.CurrentParam()), kLongestDescription));
}

QString CConfigSystemParamRightView::Text() const
{
    // This is what is shown, so at most the bounded text, not the script's whole description.
    return m_text->toPlainText();
}
