#pragma once

#include "libraries/resources/user_lib_records.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;

namespace kovalt {

class TDornComboBox;

/// Asks for one new resource. It writes to no library: after OK the resource is in Resource().
class TNewSingleGLJForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kAny = -1;

    /// It proposes the code, the type and the material category of `resource`; the last two may be kAny.
    explicit TNewSingleGLJForm(const TGLJRec& resource, QWidget* parent = nullptr);

    std::function<bool(const QString& code)> OnCodeExists;

    const TGLJRec& Resource() const { return m_resource; }
    void accept() override;

private:
    void LayOut();
    void Propose();
    void ChooseFirstLevel(int number);
    void FollowType();
    void FollowCategory();

    TGLJRec m_resource;
    TDornComboBox* m_firstLevel;
    TDornComboBox* m_secondLevel;
    QLineEdit* m_thirdLevel;
    QLineEdit* m_name;
    QLineEdit* m_specs;
    QComboBox* m_unit;
    QLineEdit* m_price;
    QLineEdit* m_shortName;
    QComboBox* m_type;
    QComboBox* m_category;
};

} // namespace kovalt
