#include "platform/printdialogs/TypedMarginBoxes.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ShownNumbers.h"
#include "platform/win/services/DialogServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <memory>
#include <vector>

namespace rux::printing {

namespace {

// The page setup's margin boxes by name, and the margin each holds.
struct MarginField {
    const char* boxName;
    const wchar_t* label;
};
constexpr MarginField kMarginFields[] = {
    {"topMargin", L"Top margin"},
    {"bottomMargin", L"Bottom margin"},
    {"leftMargin", L"Left margin"},
    {"rightMargin", L"Right margin"},
};
// The page setup's unit list; a change of unit converts the margins.
constexpr char kUnitListName[] = "unitCombo";
// Margins are kept to a millionth of their unit, so that a typed margin is not rounded to the box's display.
constexpr int kKeptDecimals = 6;

QString Translated(const wchar_t* key)
{
    return QString::fromStdWString(dialogs::TranslateText(key));
}

QString UnitOf(const QDoubleSpinBox& box)
{
    return box.suffix().trimmed();
}

class TypedMarginBox : public QLineEdit {
public:
    TypedMarginBox(QDoubleSpinBox& box, const MarginField& field)
        : QLineEdit(box.parentWidget()), box_(box), field_(field)
    {
        setObjectName(QString::fromLatin1(field.boxName) + QStringLiteral("Typed"));
        setAccessibleName(Translated(field.label));
        connect(&box_, &QDoubleSpinBox::valueChanged, this, [this] { ShowValue(); });
    }

    void ShowValue() { setText(QString::fromStdWString(ShownNumber(box_.value(), 8)) + u' ' + UnitOf(box_)); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A refused margin keeps the dialog open: Enter does not reach its default button.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !Commit()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return;
        // Cancel reads nothing: the focus it takes on its way to being pressed commits no margin. Should the
        // focus move on from there instead, the typed margin is read then.
        if (QWidget* next = QApplication::focusWidget(); IsRejectButton(next)) {
            CommitWhenFocusLeaves(*next);
            return;
        }
        Commit();
    }

private:
    // Hands a typed margin to the page setup; false, with a message, when it is refused.
    bool Commit()
    {
        if (!isModified())
            return true;
        const std::optional<double> margin = ReadTypedMargin(text(), UnitOf(box_));
        if (margin && *margin >= box_.minimum() && *margin <= box_.maximum()) {
            box_.setValue(*margin);
            ShowValue();
            return true;
        }
        Refuse(margin ? Translated(L"%1: type a number from %2 to %3 %4.")
                            .arg(Translated(field_.label), Shown(box_.minimum()), Shown(box_.maximum()), UnitOf(box_))
                      : Translated(L"%1: \"%2\" is not a number of %3.")
                            .arg(Translated(field_.label), text().trimmed(), UnitOf(box_)));
        return false;
    }

    static bool IsRejectButton(QWidget* widget)
    {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        auto* buttons = button ? qobject_cast<QDialogButtonBox*>(button->parentWidget()) : nullptr;
        return buttons && buttons->buttonRole(button) == QDialogButtonBox::RejectRole;
    }

    void CommitWhenFocusLeaves(QWidget& cancel)
    {
        QObject::disconnect(pending_);
        pending_ = connect(qApp, &QApplication::focusChanged, this, [this, &cancel](QWidget* old, QWidget* now) {
            if (old != &cancel)
                return;
            QObject::disconnect(pending_);
            if (now && now != this && now->window() == window())
                Commit();
        });
    }

    void Refuse(const QString& message)
    {
        MessageBoxW(nullptr, message.toStdWString().c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        ShowValue();
        setFocus();
        selectAll();
    }

    static QString Shown(double value) { return QString::fromStdWString(ShownNumber(value, 8)); }

    QDoubleSpinBox& box_;
    const MarginField& field_;
    QMetaObject::Connection pending_; // the commit waiting for the focus to leave Cancel
};

// A label that leads to the margin box leads to its typed box instead.
void MoveBuddies(QWidget& window, QWidget& from, QWidget& to)
{
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == &from)
            label->setBuddy(&to);
}

TypedMarginBox* TakeOver(QWidget& window, QDoubleSpinBox& box, const MarginField& field)
{
    QLayout* layout = box.parentWidget() ? box.parentWidget()->layout() : nullptr;
    if (!layout)
        return nullptr;
    auto* typed = new TypedMarginBox(box, field);
    std::unique_ptr<QLayoutItem> replaced(layout->replaceWidget(&box, typed));
    if (!replaced) {
        delete typed;
        return nullptr;
    }
    // The typed box shows where the margin box showed: a child made after its window shows needs showing.
    typed->setVisible(!box.isHidden());
    box.hide();
    box.setDecimals(kKeptDecimals);
    QWidget::setTabOrder(&box, typed);
    MoveBuddies(window, box, *typed);
    typed->ShowValue();
    return typed;
}

} // namespace

std::optional<double> ReadTypedMargin(const QString& text, const QString& unit)
{
    QString number = text.trimmed();
    if (!unit.isEmpty() && number.endsWith(unit, Qt::CaseInsensitive))
        number.chop(unit.size());
    return ReadTypedNumber(number.toStdWString());
}

bool TakeOverMarginBoxes(QWidget& window)
{
    std::vector<TypedMarginBox*> typed;
    for (const MarginField& field : kMarginFields) {
        const QString name = QString::fromLatin1(field.boxName);
        if (auto* shown = window.findChild<TypedMarginBox*>(name + QStringLiteral("Typed"))) {
            shown->ShowValue();
            typed.push_back(shown);
        } else if (auto* box = window.findChild<QDoubleSpinBox*>(name)) {
            if (TypedMarginBox* made = TakeOver(window, *box, field)) {
                typed.push_back(made);
                // Another unit may convert a margin to the same number: the unit shown changes all the same.
                if (auto* units = window.findChild<QComboBox*>(QString::fromLatin1(kUnitListName)))
                    QObject::connect(units, &QComboBox::activated, made, [made] { made->ShowValue(); });
            }
        }
    }
    return !typed.empty();
}

} // namespace rux::printing
