#include "core/Error.h"

namespace
{
// "Error" in Russian, UTF-8 like the console's other Russian texts.
constexpr const char* g_szErrorWord = "Ошибка";
}

const char* err_e::Title() const
{
    return g_szErrorWord;
}

const char* err_e::Text() const
{
    return g_szErrorWord;
}
