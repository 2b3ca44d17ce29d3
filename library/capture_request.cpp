/*
 * Turns argument lists and exit codes into text lines and back; both readers drop the line end
 * before decoding.
 */
#include "library/capture_request.h"

namespace {

QByteArray WithoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

}  // namespace

QByteArray CaptureRequestLine(const QStringList& arguments)
{
    QByteArrayList fields;
    for (const QString& argument : arguments)
        fields << argument.toUtf8().toPercentEncoding();
    return fields.join('\t') + '\n';
}

QStringList CaptureRequestArguments(QByteArray line)
{
    QStringList arguments;
    // Splitting an empty line still yields one empty field, so an empty list comes back as one
    // empty argument.
    for (const QByteArray& field : WithoutLineEnd(std::move(line)).split('\t'))
        arguments << QString::fromUtf8(QByteArray::fromPercentEncoding(field));
    return arguments;
}

QByteArray CaptureAnswerLine(int exitCode)
{
    return QByteArray::number(exitCode) + '\n';
}

bool ReadCaptureAnswer(QByteArray line, int* exitCode)
{
    bool number = false;
    const int code = WithoutLineEnd(std::move(line)).toInt(&number);
    // The caller's value is written only on success: "3\r\n" stores 3, "ready" leaves it
    // untouched.
    if (number)
        *exitCode = code;
    return number;
}
