// The expat set-up shared by the outline readers: streamed, bounded, no document type.

#include "model/XmlStream.h"

#include <expat.h>

#include <cstring>

// The Char production of XML 1.0: tab, LF, CR, U+0020–U+D7FF, U+E000–U+FFFD and U+10000–U+10FFFF.
bool IsXmlChar(unsigned long u) {
    if (u < 0x20)
        return u == 0x9 || u == 0xA || u == 0xD;
    if (u < 0xD800)
        return true;
    if (u < 0xE000)
        return false;
    if (u < 0xFFFE)
        return true;
    return u >= 0x10000 && u <= 0x10FFFF;
}

// AppendEscaped passes only values IsXmlChar accepts, so `u` is at most 0x10FFFF and never a
// surrogate.
void AppendUtf8(std::string& out, unsigned long u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}


// `atts` is expat's null-terminated list of name, value, name, value.
const char* XmlAttribute(const char** atts, const char* name) {
    for (const char** a = atts; a && a[0]; a += 2)
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    return nullptr;
}

wxString XmlStream::FromXml(const char* s) {
    return FromXml(s, std::strlen(s));
}

// Expat refuses input that is not well-formed UTF-8, so the text it hands over is converted
// without a second check.
wxString XmlStream::FromXml(const char* s, size_t length) {
    return wxString::FromUTF8Unchecked(s, length);
}

void XmlStream::AppendEscaped(std::string& out, const wxString& s, bool attribute) {
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it) {
        const unsigned long c = static_cast<unsigned long>((*it).GetValue());
        switch (c) {
            // `"` is escaped in content too, so one routine serves both content and double-quoted
            // attribute values.
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '&': out += "&amp;"; continue;
            case '"': out += "&quot;"; continue;
            default: break;
        }
        // A parser normalizes literal tabs, LFs and CRs in an attribute value to blanks; written
        // as character references, they read back as written.
        if (attribute && (c == '\t' || c == '\n' || c == '\r')) {
            out += c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;";
            continue;
        }
        // Characters XML cannot hold, such as U+0000 or a lone surrogate, are dropped rather than
        // making the file unreadable.
        if (IsXmlChar(c))
            AppendUtf8(out, c);
    }
}

void XmlStream::Stop(const wxString& why) {
    // Only the first reason is kept; later calls return here.
    if (stopped)
        return;
    stopped = true;
    stopReason = why;
    XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
}

void XmlStream::Start(void* self, const char* name, const char** atts) {
    auto* me = static_cast<XmlStream*>(self);
    // Once stopped, no further event reaches the subclass.
    if (me->stopped)
        return;
    // `depth` counts open elements; End lowers it only for elements passed on to OnEnd.
    ++me->depth;
    int attributes = 0;
    for (const char** a = atts; a[0]; a += 2)
        ++attributes;
    if (me->depth > me->limits.maxDepth) {
        me->Stop("It is nested too deeply.");
        return;
    }
    // `elements` counts across the whole document; the attribute limit applies to each element
    // alone.
    if (++me->elements > me->limits.maxElements || attributes > me->limits.maxAttributes) {
        me->Stop("It is too large.");
        return;
    }
    me->OnStart(name, atts);
}

void XmlStream::End(void* self, const char* name) {
    auto* me = static_cast<XmlStream*>(self);
    if (me->stopped)
        return;
    me->OnEnd(name);
    --me->depth;
}

void XmlStream::Text(void* self, const char* s, int length) {
    auto* me = static_cast<XmlStream*>(self);
    if (!me->stopped)
        me->OnText(s, length);
}

void XmlStream::Doctype(void* self, const char*, const char*, const char*, int) {
    // None of the formats read here has a document type. Refusing one refuses every entity
    // definition with it, and so every way of making a small file expand into a huge one.
    static_cast<XmlStream*>(self)->Stop("It declares a document type, which is not accepted.");
}

bool XmlStream::Parse(const char* data, size_t size, const Limits& l, wxString& error) {
    // XML_Parse takes the length as an int, so larger data cannot be passed in one call.
    if (size > static_cast<size_t>(INT32_MAX)) {
        error = "It is too large.";
        return false;
    }
    // The encoding given here overrides whatever the document declares.
    XML_Parser p = XML_ParserCreate("UTF-8");
    if (!p) {
        error = "Out of memory.";
        return false;
    }
    parser = p;
    limits = l;
    // The counters and the stop state are reset on each call, so one XmlStream can parse several
    // documents in turn.
    depth = 0;
    elements = 0;
    stopped = false;
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, &XmlStream::Start, &XmlStream::End);
    XML_SetCharacterDataHandler(p, &XmlStream::Text);
    XML_SetStartDoctypeDeclHandler(p, &XmlStream::Doctype);
    // The whole buffer is parsed in one call, marked as final.
    const XML_Status status = XML_Parse(p, data, static_cast<int>(size), XML_TRUE);
    bool ok = status == XML_STATUS_OK && !stopped;
    if (!ok) {
        // A stop also makes XML_Parse fail, so the stop's own reason is reported instead of
        // expat's error text.
        if (stopped)
            error = stopReason;
        else
            error = wxString::Format("It is not well-formed XML (line %lu: %s).",
                                     static_cast<unsigned long>(XML_GetCurrentLineNumber(p)),
                                     XML_ErrorString(XML_GetErrorCode(p)));
    }
    XML_ParserFree(p);
    // Cleared so that no pointer to the freed parser is left for Stop.
    parser = nullptr;
    return ok;
}
