#include "screens/DeskHist.h"

void CDeskHist::ShowFirstPage()
{
    m_nPage = 0;
}
