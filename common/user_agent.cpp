#include "common/user_agent.h"

#include <QString>
#include <QWebEngineProfile>

std::string AppendUserAgentToken(const std::string& agent)
{
    if (agent.size() >= 150 || agent.find("Mozzila") != std::string::npos)
        return agent;
    return agent + kUserAgentToken;
}

void ApplyUserAgentToken(QWebEngineProfile* profile)
{
    const std::string agent = profile->httpUserAgent().toStdString();
    profile->setHttpUserAgent(QString::fromStdString(AppendUserAgentToken(agent)));
}
