#pragma once
// The XML document model of the system: a DOM-like tree parsed by libxml2.
//
// Loading behaves as the delivery checks expect of their parser:
// - synchronous, local files only, no entity substitution, no DTD loading or validation;
// - white space is not preserved: a text that is only white space is never a node, and every text
//   node has its leading and trailing white space (space, tab, CR, LF) trimmed;
// - the XML declaration shows as a processing instruction "xml" at document level, the document
//   type as a node named after the root element with the attribute SYSTEM (and PUBLIC second);
// - comments and processing instructions are nodes; comments read back the reversible escape
//   that the system's writers use for "--" (see EscapeComment);
// - "shift_jis" in any spelling is read as Windows code page 932.
// A failed load leaves an empty document and a ParseError with reason, line and position.
//
// A document keeps its nodes together, one record each in one table with their texts in one pool,
// so that a large file costs no heap object per node. Handles are cheap to copy and name a node of
// that table: a handle keeps the whole document alive; a null handle answers every call with a
// neutral value. A node appended to another document is copied there, and every handle of it and
// of the nodes below it follows the copy.
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace DvXml {

// Registers "shift_jis" (any spelling) as CP932 with libxml2. Load and create call it on first
// use; programs and tests may call it at start-up as well. Safe to call any number of times.
void Init();

// The markup items a loaded document may hold grow with the file's size, beside limits per element,
// attribute value and depth (see DvXmlLimits.h): a file that breaks one fails to load with a parse
// error saying which, before a tree is built. count > 0 puts a fixed bound of count items in place of
// the rule by size (for tests of the refusal); 0 restores the rule.
void SetMaxMarkup(qint64 count);

enum NodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

// Why a load failed. errorCode 0 means the last load succeeded (or none was made).
struct ParseError {
    long errorCode = 0;  // libxml2's error number, or one of the kErr... values below
    QString reason;      // one line, without a trailing line break
    long line = 0;       // 1-based; 0 when the failure is not tied to a place in the text
    long linepos = 0;    // 1-based column; 0 when unknown
    QString url;         // the path that was loaded
};

// Error numbers of failures that are not the parser's own.
constexpr long kErrFileNotFound = -2146697210;    // the file (or folder) does not exist
constexpr long kErrFileUnreadable = -2146697209;  // it exists but cannot be read
constexpr long kErrNotLocal = -2146697208;        // a network address was given
constexpr long kErrParse = -1072896760;           // the number raised for a parse failure

// Reversible escape for comment text, so that any text (a path above all) survives a comment:
// "%" becomes "%25", a "-" followed by "-" or at the end becomes "%2D", and a character that CP932
// cannot hold becomes its UTF-8 bytes as %XX. UnescapeComment undoes exactly that; a "%" not
// followed by two hex digits stays as it is.
QString EscapeComment(const QString& text);
QString UnescapeComment(const QString& text);
// Text content: & < > as entity references. Attribute values: also the double quotation mark.
QString EscapeText(const QString& text);
QString EscapeAttribute(const QString& text);

class Document;
struct Tree;

class Node {
public:
    Node() = default;
    bool isNull() const { return !t; }
    explicit operator bool() const { return t != nullptr; }
    bool operator==(const Node& other) const;
    bool operator!=(const Node& other) const { return !(*this == other); }

    NodeType nodeType() const;
    // Element: tag name; attribute: its name; processing instruction: its target; document type:
    // the root element's name; text "#text", comment "#comment", CDATA "#cdata-section",
    // document "#document"; entity reference: the entity's name.
    QString nodeName() const;
    // Text, CDATA, comment and processing-instruction data; attribute value; else empty.
    QString nodeValue() const;
    void setNodeValue(const QString& value);
    // Element and document: all text and CDATA below it, concatenated, trimmed. Other nodes: their
    // value (document type: its SYSTEM identifier).
    QString text() const;
    // childAt(index).text(), without a handle made for the child (a record's checks read many).
    QString childText(int index) const;
    // Element: replaces the children by one text node (none for an empty text). Other nodes:
    // setNodeValue.
    void setText(const QString& text);

    Node parentNode() const;
    Document ownerDocument() const;
    bool hasChildNodes() const;
    int childCount() const;
    Node childAt(int index) const;  // null outside 0..childCount()-1
    QList<Node> childNodes() const;
    Node firstChild() const;
    Node lastChild() const;
    Node nextSibling() const;
    Node previousSibling() const;

    // Appends child (detaching it from its former parent). Returns the child, or a null handle when
    // the child is null, is this node or one of its ancestors, or this node cannot hold children.
    Node appendChild(const Node& child);
    // Inserts child before reference (appends when reference is null). Null on failure.
    Node insertBefore(const Node& child, const Node& reference);
    // Detaches child; returns it, or a null handle when it is not a child of this node.
    Node removeChild(const Node& child);

    // Attributes of an element, of a document type (SYSTEM, then PUBLIC when given) and of a
    // processing instruction (its pseudo-attributes name="value", as read from its data), in order.
    // Each is a node of type NODE_ATTRIBUTE with nodeName and nodeValue.
    QList<Node> attributes() const;
    int attributeCount() const;
    bool hasAttribute(const QString& name) const;
    QString getAttribute(const QString& name) const;  // empty when absent
    // Element only: sets (or adds at the end) the attribute.
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);

protected:
    Node(std::shared_ptr<Tree> tree, qint32 index) : t(std::move(tree)), i(index) {}
    std::shared_ptr<Tree> t;  // the document's nodes; null for a null handle
    qint32 i = 0;             // the node's record in them
    friend struct NodeAccess;
};

class Document : public Node {
public:
    // A new, empty document.
    Document();
    // Null document handle (for "no document").
    static Document null();

    // Parses the file at path (local paths only; a missing path is also looked up without regard
    // to case, as on the original platform). True on success; on failure the document is empty
    // and parseError() tells why.
    bool load(const QString& path);
    // Parses the bytes of an XML file / an XML text held in memory.
    bool loadBytes(const QByteArray& bytes, const QString& url = QString());
    bool loadXML(const QString& xml);
    const ParseError& parseError() const;
    QString url() const;

    // The first element at document level; the first document type node; null when absent.
    Node documentElement() const;
    Node doctype() const;
    // Version and encoding of the XML declaration as written in the file; empty when there is none.
    QString xmlVersion() const;
    QString xmlEncoding() const;

    // New nodes of this document, not yet attached anywhere.
    Node createElement(const QString& name) const;
    Node createTextNode(const QString& text) const;
    Node createComment(const QString& text) const;
    Node createCDATASection(const QString& text) const;
    Node createProcessingInstruction(const QString& target, const QString& data) const;
    Node createDocumentType(const QString& rootName, const QString& systemId,
                            const QString& publicId = QString()) const;
    Node createAttribute(const QString& name, const QString& value) const;

private:
    explicit Document(std::shared_ptr<Tree> tree) : Node(std::move(tree), 0) {}
    friend struct NodeAccess;
};

// Reads a file one element below its root at a time, in memory that does not grow with the file: the
// file is read a block at a time, each block's limits (DvXmlLimits.h, as for a load) checked before
// the parser sees it, and each element below the root becomes the document element of a tree of its
// own, handed out whole and dropped after. What else lies below the root (text, comments,
// instructions) is skipped. A file found faulty after some records were handed out fails the read
// all the same: a caller that must not act on part of a faulty file holds back what it made of them
// until read returns.
class RecordReader {
public:
    // The root element with its attributes (no children), before the first record; false stops the read.
    std::function<bool(const Node& root)> onRoot;
    // Each element below the root, whole, in the file's order; false stops the read. A handle kept
    // past the call stays valid (the next record then gets a tree of its own).
    std::function<bool(const Node& record)> onRecord;
    // A file of at least this many bytes is parsed on a helper thread, a bounded number of records
    // ahead of the handlers, which still run on the thread that reads; the root handed to onRoot is
    // then a copy of the root. Negative: every file is parsed on the thread that reads.
    qint64 readAheadFrom = -1;

    // Reads the file at path (found as Document::load finds it). True when it was read to its end and
    // is well-formed XML within the limits; false when not (parseError tells why) or when a handler
    // stopped the read (stopped).
    bool read(const QString& path);
    const ParseError& parseError() const { return error_; }
    bool stopped() const { return stopped_; }

private:
    ParseError error_;
    bool stopped_ = false;
};

// While one lives on a thread, a parse made there by DocumentTypeOf is kept for the next load of
// the same unchanged file, so that a run which learns the files' editions first and reads them
// after parses each once. What no load takes is dropped with the share.
struct LoadShareState;
class LoadShare {
public:
    LoadShare();
    ~LoadShare();
    LoadShare(const LoadShare&) = delete;
    LoadShare& operator=(const LoadShare&) = delete;

private:
    LoadShareState* previous_;
};

// The document type of the file as Document::load would show it (null when it has none);
// *loads tells whether load would succeed on the file. Without loadedAfter the caller tells that no
// load of the file follows (it is read in records): no share keeps a parse of it.
Node DocumentTypeOf(const QString& path, bool* loads, bool loadedAfter = true);

// A file parsed as DocumentTypeOf parses it for a share, on a thread without one (a file's edition
// learnt beside the run that loads it later): whether it loads, its document type, and the parse,
// which KeepInShare hands to the share of the thread that loads the file.
struct KeptParse;
struct SharedParse {
    bool loads = false;
    Node doctype;
    std::shared_ptr<KeptParse> parse;  // null when the file does not load, or once kept
};
SharedParse ParseForShare(const QString& path);
// Gives the parse to the calling thread's share (dropped without one).
void KeepInShare(SharedParse& parsed);

}  // namespace DvXml
