#pragma once
// Reading XML the way every file reader of this program does: expat as a stream, no document
// type (and so no entity of any kind), bounded depth, element and attribute counts. The caller
// sees start tags, end tags and character data, as UTF-8.

#include <wx/string.h>

#include <cstddef>
#include <string>

class XmlStream {
public:
    struct Limits {
        int maxDepth = 256;
        size_t maxElements = 4000000;
        int maxAttributes = 64;
    };

    XmlStream() = default;
    virtual ~XmlStream() = default;
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // Parses all of `bytes`; false when the XML is not well formed, has a document type or
    // passes a limit, or when a handler called Stop. `error` then says which.
    bool Parse(const char* data, size_t size, const Limits& limits, wxString& error);

    // Text from expat, which hands over well-formed UTF-8 only.
    static wxString FromXml(const char* s, size_t length);
    static wxString FromXml(const char* s);

    // Appends `s` to `out` as UTF-8 with the five XML characters escaped (and tab, line feed
    // and carriage return too when `attribute`), leaving out characters XML cannot carry.
    static void AppendEscaped(std::string& out, const wxString& s, bool attribute);

protected:
    // `atts` as expat gives them: name, value, ..., null.
    virtual void OnStart(const char* name, const char** atts) = 0;
    virtual void OnEnd(const char* name) = 0;
    virtual void OnText(const char*, int) {}
    // Ends the parse with `why` as its error.
    void Stop(const wxString& why);
    int Depth() const { return depth; }

public:
    // Whether the last parse was ended by a handler or a limit rather than by bad XML.
    bool Stopped() const { return stopped; }

private:
    static void Start(void* self, const char* name, const char** atts);
    static void End(void* self, const char* name);
    static void Text(void* self, const char* s, int length);
    static void Doctype(void* self, const char*, const char*, const char*, int);

    void* parser = nullptr;
    Limits limits;
    int depth = 0;
    size_t elements = 0;
    bool stopped = false;
    wxString stopReason;
};

// Whether XML 1.0 can carry the character `u` at all (most control characters it cannot).
bool IsXmlChar(unsigned long u);
// Appends the character `u` to `out` as UTF-8.
void AppendUtf8(std::string& out, unsigned long u);

// Value of attribute `name` in expat's list, or null.
const char* XmlAttribute(const char** atts, const char* name);
