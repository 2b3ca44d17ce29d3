#include "browser_tools/title_link_list.h"

void TitleLinkList::ParseFeed(const std::string&)
{
}

bool TitleLinkList::ReceiveFeed(const std::string&)
{
    return false;
}
