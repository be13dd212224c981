// The main window's form: the widget tree and its translatable texts. The
// object names are how the rest of the program addresses the controls.
#pragma once

#include "app/elided_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace Ui {

// Holds a pointer to each widget, layout and spacer of the main window's form, so code outside the
// form can reach any control directly. setupUi builds the tree under the widget it is given, with
// help from the two private page builders, and retranslateUi sets the visible texts.
// Q_DECLARE_TR_FUNCTIONS gives the class its own tr, so the form's texts are looked up in the same
// translation context as the window's.
class UIWorkload
{
    // The window's own context, which its texts share with the window.
    Q_DECLARE_TR_FUNCTIONS(UIWorkload)

public:
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout_10;
    QPushButton* btnModels;
    QPushButton* btnservsetting;
    QSpacerItem* horizontalSpacer;
    QHBoxLayout* horizontalLayout_2;
    QLabel* lblStatus;
    QFrame* frame_6;
    QHBoxLayout* horizontalLayout_13;
    QHBoxLayout* horizontalLayout;
    QLabel* labStatusIco;
    QLabel* labStatusText;
    QHBoxLayout* horizontalLayout_14;
    QLabel* labLang;
    QComboBox* cbLang;
    QToolButton* btnTheme;
    QFrame* line;
    QStackedWidget* stackwindgets;
    QWidget* page;
    QVBoxLayout* verticalLayout_7;
    QVBoxLayout* verticalLayout;
    QLabel* lbModels;
    QLabel* lbSubModels;
    QFrame* frame_2;
    QHBoxLayout* horizontalLayout_12;
    QLabel* icoStorage;
    QLabel* label_3;
    QHBoxLayout* horizontalLayout_11;
    QComboBox* cbCloud;
    QSpacerItem* horizontalSpacer_2;
    QLabel* labSpace;
    QFrame* frame;
    QVBoxLayout* verticalLayout_4;
    QHBoxLayout* layDL;
    QPushButton* btnLoad;
    QPushButton* btnDelete;
    QPushButton* btnCancelLoad;
    QSpacerItem* horizontalSpacer_3;
    QFrame* line_2;
    QHBoxLayout* layWL;
    QTreeView* tvWorkloads;
    QSpacerItem* verticalSpacer;
    QWidget* page_2;
    QVBoxLayout* verticalLayout_8;
    QVBoxLayout* verticalLayout_5;
    QLabel* lbModels_2;
    QLabel* lbSubModels_2;
    QFrame* frame_3;
    QHBoxLayout* horizontalLayout_15;
    QVBoxLayout* verticalLayout_6;
    QHBoxLayout* horizontalLayout_17;
    QLabel* icoMdlsFld;
    QLabel* label;
    QSpacerItem* horizontalSpacer_4;
    QHBoxLayout* horizontalLayout_3;
    QLineEdit* edModelsFolder;
    QPushButton* btnMove;
    QFrame* frame_4;
    QHBoxLayout* horizontalLayout_16;
    QVBoxLayout* verticalLayout_9;
    QHBoxLayout* horizontalLayout_18;
    QLabel* icoServer;
    QLabel* labStartStop;
    QSpacerItem* horizontalSpacer_5;
    QHBoxLayout* horizontalLayout_19;
    QPushButton* btnStart;
    QPushButton* btnStop;
    QGridLayout* gridLayout;
    QLabel* lblPort;
    QLineEdit* edPort;
    QComboBox* cbMode;
    QLabel* lblMode;
    QLabel* label_2;
    QHBoxLayout* horizontalLayout_4;
    QRadioButton* rbInitOnStart;
    QRadioButton* rbInitOnRequest;
    QSpacerItem* horizontalSpacer_6;
    QFrame* frame_5;
    QHBoxLayout* horizontalLayout_21;
    QVBoxLayout* verticalLayout_13;
    QHBoxLayout* horizontalLayout_22;
    QLabel* icoMem;
    QLabel* label_7;
    QSpacerItem* horizontalSpacer_7;
    QFormLayout* formLayout;
    QFrame* frmStartStop;
    QHBoxLayout* horizontalLayout_6;
    QSpacerItem* horizontalSpacer_8;
    QCheckBox* ckAfter;
    QHBoxLayout* horizontalLayout_7;
    QLineEdit* edAfter;
    QSpacerItem* horizontalSpacer_9;
    QPushButton* btnFree;
    QCheckBox* ckVRAM;
    QHBoxLayout* horizontalLayout_5;
    QSpacerItem* horizontalSpacer_10;
    QDoubleSpinBox* sbVRAM;
    QCheckBox* ckOffload;
    QCheckBox* ckMmap;
    QHBoxLayout* horizontalLayout_8;
    QPushButton* btnPerfMode;
    QPushButton* btnEconMode;
    QSpacerItem* horizontalSpacer_11;
    QPushButton* btnApply;
    QSpacerItem* verticalSpacer_2;
    QFrame* frmProgress;
    QHBoxLayout* horizontalLayout_9;
    // A project label type from app/elided_label.h rather than a plain QLabel, unlike the other
    // labels.
    ElidedLabel* labProgress;
    QProgressBar* progress;

    // Must run before any pointer above is read: the class has no constructor or initializers, so
    // until then the pointers hold indeterminate values, not null.
    void setupUi(QWidget* w);
    void retranslateUi(QWidget* w);

private:
    // Being private, these can be called only from members such as setupUi, not from code that
    // uses the form.
    void setupModelsPage();
    void setupSettingsPage();
};

} // namespace Ui
