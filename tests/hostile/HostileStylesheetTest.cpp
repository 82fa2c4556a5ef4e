// Hostile input: stylesheet (see docs/testing.md, "Hostile input").
#include "ZelCodePage.h"
#include "ZelStreams.h"
#include "ZelTestSupport.h"
#include "ZelXML.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Parses text from an in-memory buffer into a new DOM. The string is taken by value, so the buffer
// the stream reads from stays alive for the whole load. Parse errors reach the caller as
// exceptions; the attribute-limit test depends on that.
ZelRef<IZelXmlDOM> Load(std::string text) {
    ZelRef<IZelXmlDOM> dom = CoXml().CreateDOM();
    TZelBufferStream stream(text.data(), int64_t(text.size()));
    dom->LoadFromStream(stream, true);
    return dom;
}

// Wraps a stylesheet body in a root that declares the XSLT, EXSLT strings and EXSLT common
// namespaces. Text output makes Transform return plain text, which the tests compare directly, as
// with u"ab".
std::string Stylesheet(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n"
           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           "xmlns:str=\"http://exslt.org/strings\" xmlns:exsl=\"http://exslt.org/common\">\n" +
           body + "\n<xsl:output method=\"text\"/></xsl:stylesheet>\n";
}

// Runs f on another thread; when it has not finished after the time given, opens the named
// pipe for writing (which ends a reader blocked on it) and fails.
template <class F> void WithinSeconds(F f, const std::string& fifo, std::chrono::seconds limit) {
    // std::launch::async forces a separate thread, so wait_for can really time out. With deferred
    // launch, f would only run inside get.
    auto done = std::async(std::launch::async, f);
    if (done.wait_for(limit) == std::future_status::timeout) {
        ADD_FAILURE() << "still blocked after " << limit.count() << " s";
        // Opening the pipe for writing lets the reader blocked in its own open go on. Closing it
        // at once then gives that reader end of file, so f returns and get below does not hang.
        int fd = open(fifo.c_str(), O_WRONLY);
        if (fd >= 0)
            close(fd);
    }
    // get waits for f to end and rethrows any exception f threw.
    done.get();
}

} // namespace

// A named pipe in the dictionary's folder, read by document(), included or imported, is
// refused at once: only regular files are read.
TEST(HostileStylesheet, NamedPipesInTheFolderAreNotRead) {
    struct TCase {
        const char* Name;
        std::string Body;
    };
    const std::vector<TCase> cases = {
        {"document()", "<xsl:template match=\"/\">[<xsl:value-of select=\"document('pipe.xml')\"/>]"
                       "</xsl:template>"},
        {"include", "<xsl:include href=\"pipe.xml\"/><xsl:template match=\"/\">x</xsl:template>"},
        {"import", "<xsl:import href=\"pipe.xml\"/><xsl:template match=\"/\">x</xsl:template>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        std::string fifo = dir.File("pipe.xml");
        // The pipe sits beside view.xsl, so the relative name pipe.xml in each stylesheet resolves
        // to it.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        WriteBytes(dir.File("view.xsl"), Stylesheet(c.Body));
        WithinSeconds(
            [&] {
                // Two outcomes pass: an error naming the pipe, or document() reading nothing so
                // the output is "[]". An include or import body would print "x", so for those two
                // cases only the error path passes.
                try {
                    ZelRef<IZelXslProcessor> xsl = CoXml().CreateXslProcessor();
                    xsl->SetStyleURL(dir.File("view.xsl"));
                    std::u16string result = xsl->Transform(*Load("<body/>"));
                    EXPECT_EQ(result, u"[]");
                } catch (const EZelXmlError& e) {
                    EXPECT_NE(std::string(e.what()).find("pipe.xml"), std::string::npos)
                        << e.what();
                }
            },
            fifo, 10s);
    }
}

// Stylesheets that build huge strings or trees with few operations stop with the memory
// error, in little time.
TEST(HostileStylesheet, TransformationsHaveBoundedMemory) {
    // Builds 40 variables, each made from the previous one twice. v0 has 16 characters, so v40
    // would hold 16 × 2^40 characters. The 128 MB limit is already reached at v23, since 16 × 2^23
    // = 134,217,728.
    auto doubling = [](const std::string& step) {
        std::string body = "<xsl:variable name=\"v0\" select=\"'0123456789abcdef'\"/>";
        for (int i = 1; i <= 40; ++i) {
            std::string step_i = step;
            // Replaces every $P with the previous variable's name; for i = 3, "concat($P, $P)"
            // becomes "concat($v2, $v2)". The replacement text never contains $P, so the loop
            // ends.
            for (size_t at; (at = step_i.find("$P")) != std::string::npos;)
                step_i.replace(at, 2, "$v" + std::to_string(i - 1));
            // Each step supplies the rest of the element after the name, either a select attribute
            // or content and a closing tag.
            body += "<xsl:variable name=\"v" + std::to_string(i) + "\"" + step_i;
        }
        return body + "<xsl:template match=\"/\"><xsl:value-of select=\"string-length($v40)\"/>"
                      "</xsl:template>";
    };
    struct TCase {
        const char* Name;
        std::string Body;
    };
    // The recursion case has no stopping template and doubles its parameter on each call starting
    // from "ab". It must also end in the memory error.
    const std::vector<TCase> cases = {
        {"concat", doubling(" select=\"concat($P, $P)\"/>")},
        {"tree", doubling("><xsl:copy-of select=\"$P\"/><xsl:copy-of select=\"$P\"/>"
                          "</xsl:variable>")},
        {"value-of", doubling("><xsl:value-of select=\"$P\"/><xsl:value-of select=\"$P\"/>"
                              "</xsl:variable>")},
        {"recursion", "<xsl:template match=\"/\"><xsl:call-template name=\"r\"><xsl:with-param "
                      "name=\"s\" select=\"'ab'\"/></xsl:call-template></xsl:template>"
                      "<xsl:template name=\"r\"><xsl:param name=\"s\"/><xsl:call-template "
                      "name=\"r\"><xsl:with-param name=\"s\" select=\"concat($s, $s)\"/>"
                      "</xsl:call-template></xsl:template>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        WriteBytes(dir.File("view.xsl"), Stylesheet(c.Body));
        ZelRef<IZelXslProcessor> xsl = CoXml().CreateXslProcessor();
        xsl->SetStyleURL(dir.File("view.xsl"));
        auto start = std::chrono::steady_clock::now();
        EXPECT_THROW_MSG(xsl->Transform(*Load("<body/>")), EZelXmlError,
                         "The stylesheet needs more than 128 MB of memory");
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s); // minutes before
        // The processor stays usable, its limit whole again.
        WriteBytes(dir.File("small.xsl"),
                   Stylesheet("<xsl:template match=\"/\"><xsl:value-of select=\"concat('a', "
                              "'b')\"/></xsl:template>"));
        // Reuses the same processor after the failure, to show that the memory limit was reset.
        xsl->SetStyleURL(dir.File("small.xsl"));
        EXPECT_EQ(xsl->Transform(*Load("<body/>")), u"ab");
    }
}

// An element with tens of thousands of attributes is refused when read, at once, whatever
// the encoding; up to the limit it reads.
TEST(HostileStylesheet, ElementsWithTooManyAttributesAreRefused) {
    auto element = [](int attributes) {
        std::string text = "<?xml version=\"1.0\"?>\n<!-- a=1 b=2 -->\n<body>\n<e";
        for (int i = 0; i < attributes; ++i)
            text += " a" + std::to_string(i) + "=\"x=y\"";
        return text + "/></body>";
    };
    auto start = std::chrono::steady_clock::now();
    EXPECT_THROW_MSG(Load(element(40000)), EZelXmlError,
                     "An element has more than 1000 attributes (line 4)");
    std::u16string wide = u"\uFEFF" + ZelUtf8ToWide(element(40000));
    EXPECT_THROW_MSG(ZelCheckXmlAttributeCounts(std::string_view(
                         reinterpret_cast<const char*>(wide.data()), wide.size() * 2)),
                     EZelXmlError, "An element has more than 1000 attributes (line 4)");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // Exactly 1000 attributes, a0 to a999, are accepted, and the last one is present.
    EXPECT_TRUE(Load(element(1000))->HasNode(u"e/@a999"));
    // Equal signs in text, comments, quoted values and declarations are no attributes.
    std::string text = "<!DOCTYPE body [<!ENTITY e \"<a " + std::string(1500, '=') + "\">]><body>" +
                       std::string(1500, '=') + "<![CDATA[<a " + std::string(1500, '=') +
                       ">]]></body>";
    // Each run of 1500 equal signs exceeds the limit, yet those in an entity value, in text and in
    // CDATA are not attributes.
    EXPECT_NO_THROW(ZelCheckXmlAttributeCounts(text));
}
