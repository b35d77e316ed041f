#pragma once

#include "core/App.h"

// What the search engine asks of the application object; both answers are
// false before it exists.
namespace PMC::detail {

inline bool DBLoaded()
{
    const App *const app = App::Instance();
    return app && app->gDBLoaded;
}

inline bool AppIsQuitting()
{
    const App *const app = App::Instance();
    return app && app->IsQuitting();
}

inline QString SpellCheckerLanguage()
{
    const App *const app = App::Instance();
    return app ? app->gSSCLanguage : QString();
}

} // namespace PMC::detail
