// An animated icon of a tab.
#pragma once

#include <QMovie>

namespace Bramo::GUI {

class Movie : public QMovie
{
    Q_OBJECT

public:
    using QMovie::QMovie;
};

} // namespace Bramo::GUI
