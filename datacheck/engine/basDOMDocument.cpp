#include "datacheck/engine/basDOMDocument.h"

#include "platform/base/ErrObject.h"
#include "common/mdlStringConv.h"

#include <QVariant>

namespace DvDCD2::basDOMDocument {
namespace {

// Nesting depth shared by the whole recursion: the document is depth 1, so its children (the root
// element) stand at column 0.
thread_local int depth = 0;

// Appends each attribute of node as ` name="value"`.
void appendAttributes(const DvXml::Node& node, QString& out) {
    for (const DvXml::Node& a : node.attributes()) {
        out += u' ';
        out += a.nodeName();
        out += QLatin1String("=\"");
        out += DvXml::EscapeAttribute(a.nodeValue());
        out += u'"';
    }
}

bool isSingleText(const DvXml::Node& node) {
    return node.childCount() == 1 && node.firstChild().nodeType() == DvXml::NODE_TEXT;
}

QString valueText(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

}  // namespace

DvXml::Node CreateTextElement(const DvXml::Document& doc, const QString& elementName, const QString& text,
                              const QString& commentText, bool withComment) {
    DvXml::Node element = doc.createElement(elementName);
    if (element.isNull())
        return element;
    element.appendChild(doc.createTextNode(text));
    if (withComment)
        element.appendChild(doc.createComment(commentText));
    return element;
}

qint32 AppendElementsFromTable(const DvXml::Document& doc, const QString& elementName, const dao::Database& db,
                               DvXml::Node parent, const QString& table, const QString& field, const QString& where,
                               const QString& orderBy, bool addEmptyWhenNone, const dao::Params& params) {
    if (doc.isNull() || db.IsNothing() || parent.isNull() || elementName.isEmpty() || table.isEmpty())
        return 0;
    QString sql =
        QStringLiteral("SELECT ") + (field.isEmpty() ? QStringLiteral("*") : field) + QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;

    qint32 count = 0;
    dao::Database database = db;
    dao::Recordset rs = database.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    if (rs.IsNothing()) {
        Err::Clear();
        return count;
    }
    if (!rs.Eof()) {
        rs.MoveFirst();
        while (!rs.Eof()) {
            Err::Clear();
            const QVariant value = field.isEmpty() ? rs.Value(0) : rs.Value(field);
            if (Err::Number() != 0) {
                Err::Clear();
                rs.Close();
                return count;
            }
            const QString text = mdlStringConv::ConvertDefault(valueText(value));
            if (!text.isEmpty()) {
                DvXml::Node element = doc.createElement(elementName);
                if (element.isNull() || element.appendChild(doc.createTextNode(text)).isNull() ||
                    parent.appendChild(element).isNull()) {
                    rs.Close();
                    return count;
                }
                ++count;
            }
            if (!rs.MoveNext()) {
                // A failed move ends the walk like any other failure: no empty fallback.
                Err::Clear();
                rs.Close();
                return count;
            }
        }
    }
    rs.Close();
    Err::Clear();
    if (count == 0 && addEmptyWhenNone) {
        DvXml::Node element = doc.createElement(elementName);
        if (!element.isNull()) {
            element.appendChild(doc.createTextNode(QString()));
            if (!parent.appendChild(element).isNull())
                ++count;
        }
    }
    return count;
}

bool SaveXmlFile(const DvXml::Document& doc, const QString& path) {
    if (doc.isNull())
        return false;
    DvXml::TextFile out;
    if (!out.Open(path))
        return false;
    WriteNodeXml(doc, out);
    return out.Close();
}

namespace {

// The text of a node and its children, made line by line in one buffer that goes to the file in
// large pieces (each ending with a whole line): encoding each short piece of each line on its own
// cost more than making the lines.
struct NodeText {
    DvXml::TextFile& out;
    QString text;
    static constexpr qsizetype kFlushAt = qsizetype(1) << 20;

    void Indent() { text.resize(text.size() + qMax(0, depth - 2), u' '); }
    void EndLine() {
        text += QLatin1String("\r\n");
        if (text.size() >= kFlushAt)
            Flush();
    }
    void Flush() {
        out.Write(text);
        text.clear();
    }
    void Node(const DvXml::Node& node);
};

void NodeText::Node(const DvXml::Node& node) {
    if (node.isNull())
        return;
    ++depth;
    switch (node.nodeType()) {
    case DvXml::NODE_ELEMENT: {
        const QString name = node.nodeName();
        Indent();
        text += u'<';
        text += name;
        appendAttributes(node, text);
        if (!node.hasChildNodes()) {
            text += QLatin1String("/>");
            EndLine();
            break;
        }
        if (isSingleText(node)) {
            text += u'>';
            text += DvXml::EscapeText(node.firstChild().nodeValue());
            text += QLatin1String("</");
            text += name;
            text += u'>';
            EndLine();
            break;
        }
        text += u'>';
        EndLine();
        for (const DvXml::Node& child : node.childNodes())
            Node(child);
        Indent();
        text += QLatin1String("</");
        text += name;
        text += u'>';
        EndLine();
        break;
    }
    case DvXml::NODE_TEXT:
        // Only a text among other nodes comes here: it gets a line of its own.
        Indent();
        text += DvXml::EscapeText(node.nodeValue());
        EndLine();
        break;
    case DvXml::NODE_PROCESSING_INSTRUCTION: {
        // Data in the name="value" form is written as attributes; any other data as it stands, so
        // that nothing of it is lost.
        QString data;
        appendAttributes(node, data);
        if (data.trimmed() != node.nodeValue().trimmed())
            data = node.nodeValue().isEmpty() ? QString() : u' ' + node.nodeValue();
        Indent();
        text += QStringLiteral("<?") + node.nodeName() + data + QStringLiteral(" ?>");
        EndLine();
        break;
    }
    case DvXml::NODE_COMMENT:
        Indent();
        text += QStringLiteral("<!--") + DvXml::EscapeComment(node.nodeValue()) + QStringLiteral("-->");
        EndLine();
        break;
    case DvXml::NODE_DOCUMENT:
        for (const DvXml::Node& child : node.childNodes())
            Node(child);
        break;
    case DvXml::NODE_DOCUMENT_TYPE: {
        Indent();
        text += QStringLiteral("<!DOCTYPE ") + node.nodeName();
        const QString publicId = node.getAttribute(QStringLiteral("PUBLIC"));
        if (!publicId.isEmpty()) {
            // XML puts the public identifier first and the system identifier without keyword.
            text += QStringLiteral(" PUBLIC \"") + publicId + QStringLiteral("\" \"") +
                    node.getAttribute(QStringLiteral("SYSTEM")) + u'"';
        } else {
            for (const DvXml::Node& a : node.attributes())
                text += u' ' + a.nodeName() + QStringLiteral(" \"") + a.nodeValue() + u'"';
        }
        text += u'>';
        EndLine();
        break;
    }
    default:
        // CDATA sections, entity references and the rest are not written.
        break;
    }
    --depth;
}

}  // namespace

void WriteNodeXml(const DvXml::Node& node, DvXml::TextFile& out) {
    NodeText text{out, {}};
    text.Node(node);
    text.Flush();
}

}  // namespace DvDCD2::basDOMDocument
